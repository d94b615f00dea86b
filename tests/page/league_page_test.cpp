// korvant-page on the example season played under the example korvant.rul: the standings of
// the hand calculation, the rules in words, dropped results and the penalty with its reason in
// the driver sections, the title arithmetic with a race left and the champion at the end; a
// wrong korvant.rul keeps the old page and is told line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "page/korvant_page.h"
#include "page/season_fixture.h"
#include "support/league_season.h"
#include "testkit/crlf_text.h"
#include "testkit/scratch_folder.h"

namespace page_test {
namespace {

using testing_support::withCrLf;

class LeaguePageTest : public ::testing::Test {
protected:
    testing_support::TempFolder temp;
    std::filesystem::path folder = temp / "season";

    // The season with races 1 to `scored` scored.
    void writeSeason(int scored, const std::vector<std::string>& rules) {
        write(
            "korvant.cal",
            withCrLf("4\n No Event name           Track      Cars  AI     Real   TypeA TypeB Dir\n"
                     "  1 Grand Prix of Miami  miami       26    100    100    5    1   E\n"
                     "  2 Gold Coast IndyCar   surfers     26    98     100    5    1   NE\n"
                     "  3 Phoenix 200          phoenix     24    102    100    3    2   N\n"
                     "  4 Long Beach GP        longbch     26    100    100    5    1   SW\n"));
        const std::string path = "..\\sim\\indy.exe";
        write("korvant.ini", std::string(1, char(80 + scored + 1)) + char(path.size()) + path);
        for (const scoring::RaceLines& race : testing_support::leagueSeason()) {
            if (race.number <= scored) {
                write("0" + std::to_string(race.number) + "race.stn", withCrLf(joined(race.lines)));
            }
        }
        write("korvant.rul", withCrLf(joined(rules)));
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += line;
        }
        return text;
    }
    void write(const std::string& name, const std::string& bytes) {
        testing_support::writeFile(folder / name, bytes);
    }
    int run() {
        std::ostringstream out, err;
        const int status = page::runSeasonPage({folder.string()}, out, err);
        errors = err.str();
        return status;
    }
    std::string errors;
};

std::vector<std::vector<std::string>> cells(const std::vector<TableRow>& rows, std::size_t n) {
    std::vector<std::vector<std::string>> found;
    for (const TableRow& row : rows) {
        found.emplace_back(
            row.cells.begin(),
            row.cells.begin() + static_cast<std::ptrdiff_t>(std::min(n, row.cells.size())));
    }
    return found;
}

TEST_F(LeaguePageTest, TheSeasonsEndShowsTheHandCalculationAndTheChampion) {
    writeSeason(4, testing_support::leagueRulesText());
    ASSERT_EQ(run(), 0) << errors;
    const std::string html = readPage(folder);
    EXPECT_EQ(cells(tableRows(html, "id=\"standings\""), 4),
              (std::vector<std::vector<std::string>>{{"1", "1", "Ann Able", "26"},
                                                     {"2", "3", "Cy Cole", "23"},
                                                     {"3", "2", "Ben Bold", "23"},
                                                     {"4", "4", "Dan Dare", "15"}}));
    EXPECT_NE(html.find("Ann Able is the champion."), std::string::npos);
    EXPECT_NE(html.find("<li>The best 3 results of each driver count.</li>"), std::string::npos);
    EXPECT_NE(html.find("<li>Points for the finishing places 1 to 6: 10, 6, 4, 3, 2, 1; none "
                        "after them.</li>"),
              std::string::npos);
    EXPECT_NE(html.find("more wins, then more second places, and so on (countback)"),
              std::string::npos);
    EXPECT_NE(html.find("Penalty, race 4, Cy Cole: 5 points off the season&#39;s total "
                        "(Avoidable contact)."),
              std::string::npos)
        << html.substr(html.find("id=\"rules\""), 1500);
    // Cy's section (second in the standings): race 2 dropped, race 4's penalty with its reason.
    const std::vector<TableRow> cy = tableRows(html, "id=\"driver-2\"");
    ASSERT_GE(cy.size(), 4u);
    EXPECT_EQ(cy[1].cells, (std::vector<std::string>{"2", "surfers", "4", "3 (dropped)", "3", ""}));
    EXPECT_EQ(cy[3].cells, (std::vector<std::string>{"4", "longbch", "1", "12", "2",
                                                     "5 points off: Avoidable contact"}));
    // The chart replays the rules: Cy's points after each race.
    const std::vector<ChartLine> chart = chartLines(html);
    const auto cyLine = std::find_if(chart.begin(), chart.end(),
                                     [](const ChartLine& l) { return l.driver == "Cy Cole"; });
    ASSERT_NE(cyLine, chart.end());
    EXPECT_EQ(cyLine->points, (std::vector<int>{4, 7, 19, 23}));
}

TEST_F(LeaguePageTest, WithARaceLeftTheTitleArithmeticIsShown) {
    writeSeason(3, testing_support::leagueRulesText());
    ASSERT_EQ(run(), 0) << errors;
    const std::string html = readPage(folder);
    EXPECT_NE(html.find("Ann Able: win at Long Beach GP and you are champion."), std::string::npos);
    EXPECT_NE(html.find("1 race left; a race gives a driver at most 13 points."),
              std::string::npos);
    EXPECT_EQ(cells(tableRows(html, "id=\"title\""), 4),
              (std::vector<std::vector<std::string>>{{"Ann Able", "26", "33", "yes"},
                                                     {"Ben Bold", "22", "32", "yes"},
                                                     {"Cy Cole", "19", "29", "yes"},
                                                     {"Dan Dare", "11", "21", "no"}}));
}

TEST_F(LeaguePageTest, AWrongKorvantRulKeepsTheOldPageAndIsToldLineByLine) {
    writeSeason(4, {"points = 10 6 x\n", "; fine\n", "count = best\n"});
    write("season.html", "old page");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(readPage(folder), "old page");
    EXPECT_NE(errors.find("'korvant.rul' line 1: 'points': 'x' is not"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("'korvant.rul' line 3: 'count'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("the page was left as it was"), std::string::npos) << errors;
}

}  // namespace
}  // namespace page_test
