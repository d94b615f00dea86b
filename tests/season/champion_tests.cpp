// The end of a season read off the last standings report: the champion and the player's place.
#include "season/champion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A standings report: the title block and the header with its rule, then the rows as the
// report writes them.
std::vector<std::string> report(const std::vector<std::pair<std::string, int>>& rows) {
    std::vector<std::string> lines = {"\t\tSeason standings after Race No 04",
                                      "\t\t\tat 'Long Beach GP' ('longbch' track)", "",
                                      "Pos. #num  Driver ...", std::string(96, '=')};
    char text[160];
    int k = 0;
    for (const auto& [name, points] : rows) {
        ++k;
        std::snprintf(text, sizeof text, "%2d   %2d    %-25s   %4d    %2d", k, 5 + k, name.c_str(),
                      points, 4);
        lines.emplace_back(text);
    }
    return lines;
}

TEST(SeasonOutcome, TheFirstRowIsTheChampionAndThePlayerIsFoundByName) {
    const std::vector<std::string> lines =
        report({{"Bo Rivers", 104}, {"Al Unser Jr.", 98}, {"Demo Player", 87}});
    const std::optional<korvant::SeasonOutcome> outcome =
        korvant::seasonOutcome(lines, "Demo Player");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->champion, "Bo Rivers");
    EXPECT_EQ(outcome->championPoints, 104);
    EXPECT_EQ(outcome->playerPlace, 3);
    EXPECT_EQ(outcome->playerPoints, 87);

    EXPECT_EQ(korvant::seasonOutcome(lines, "Bo River")->playerPlace, 0);
    EXPECT_EQ(korvant::seasonOutcome(report({}), "Demo Player"), std::nullopt);
}

}  // namespace
