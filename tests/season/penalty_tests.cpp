// korvant --penalty on the demo season played with the stand-in: the penalty goes into
// korvant.rul and the last standings report is worked out again, as one change; korvant --undo
// takes the penalty back byte for byte before it takes back a race; a penalty that does not
// fit the season changes nothing.
#include "season/penalty.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "season_folder.h"
#include "undo_fixture.h"

namespace season_test {
namespace {

using testing_support::readFile;

// The status starts at -1, which none of the tests expects, so a value that was never set cannot
// pass as a result.
struct PenaltyRun {
    int status = -1;
    std::string output;
};

// The words are those that follow --penalty, in this order: race, driver, points, reason.
PenaltyRun penalty(const std::vector<std::string>& words) {
    std::ostringstream out;
    PenaltyRun run;
    run.status = korvant::addPenalty(words, out);
    run.output = out.str();
    return run;
}

class Penalty : public Undo {
protected:
    // The name and points of the driver on line `row` (from 0) of a standings report.
    static std::pair<std::string, int> standingsRow(const std::string& report, std::size_t row) {
        std::istringstream lines(report);
        std::string line;
        // Five heading lines come before the first driver, so row 0 is the sixth line read and row
        // 2 the eighth.
        for (std::size_t k = 0; k < 5 + row + 1; ++k) {
            std::getline(lines, line);
        }
        // The report has fixed columns: the name takes 25 characters from offset 11, the points 4
        // from offset 39. The name is cut after its last non-blank character so that it equals the
        // driver's plain name; std::stoi skips the blanks before the points.
        std::string name = line.substr(11, 25);
        name.erase(name.find_last_not_of(' ') + 1);
        return {name, std::stoi(line.substr(39, 4))};
    }
    static int pointsOf(const std::string& report, const std::string& driver) {
        // Searches by name because a penalty can move the driver to another row. The loop has no
        // end test of its own, so the driver must be in the report.
        for (std::size_t row = 0;; ++row) {
            const auto [name, points] = standingsRow(report, row);
            if (name == driver) {
                return points;
            }
        }
    }
};

TEST_F(Penalty, IsAddedToTheRulesAndTheStandingsAndUndoTakesItBackByteForByte) {
    playRace(1);
    playRace(2);
    // Taken after both races and before the penalty: this is the state that the first undo has to
    // restore exactly.
    const auto before = seasonState();
    const std::string report = readFile(folder / "02stand.stn");
    const auto [leader, leaderPoints] = standingsRow(report, 0);

    const PenaltyRun added = penalty({"2", leader, "40", "Avoidable contact"});
    ASSERT_EQ(added.status, 0) << added.output;
    const std::string rules = readFile(folder / "korvant.rul");
    EXPECT_TRUE(
        rules.ends_with("\r\npenalty = 2, " + leader + ", 40 points, Avoidable contact\r\n"))
        << rules;
    const std::string reworked = readFile(folder / "02stand.stn");
    EXPECT_EQ(pointsOf(reworked, leader), leaderPoints - 40);
    EXPECT_NE(standingsRow(reworked, 0).first, leader);  // 40 points cost the lead
    // The text before the first line that ends in an equals sign must be the same in both reports;
    // only what follows may be reworked.
    EXPECT_EQ(reworked.substr(0, reworked.find("=\r\n")), report.substr(0, report.find("=\r\n")));
    EXPECT_EQ(readFile(folder / "korvant.pts"), before.at("korvant.pts"));  // the DOS database

    const UndoRun undone = undo("y\n");
    ASSERT_EQ(undone.status, 0) << undone.output;
    EXPECT_NE(undone.output.find("Undo the penalty? [y/N]"), std::string::npos) << undone.output;
    EXPECT_EQ(seasonState(), before);
    // Undo must leave no rules file at all, not merely an emptied one.
    EXPECT_FALSE(std::filesystem::exists(folder / "korvant.rul"));
    // The undone penalty keeps a folder in the history of its race, under a name that marks it as
    // taken back.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "history/02/penalty-1-undone"));

    // The next undo takes back race 2 itself.
    const UndoRun race = undo("y\n");
    EXPECT_EQ(race.status, 0) << race.output;
    EXPECT_NE(race.output.find("Race 02 was taken back"), std::string::npos) << race.output;
}

TEST_F(Penalty, ASecondPenaltyKeepsTheFirstAndUndoGoesBackOneAtATime) {
    playRace(1);
    const auto before = seasonState();
    const auto [leader, points] = standingsRow(readFile(folder / "01stand.stn"), 0);
    ASSERT_EQ(penalty({"1", leader, "1", "Blocking"}).status, 0);
    // The state between the two penalties is kept because each undo must go back exactly one step:
    // first to here, then to the state before any penalty.
    const auto afterFirst = seasonState();
    // This reason holds a comma on purpose. A comma is refused in the driver's name, as the cases
    // of the next test show, but is allowed in the reason.
    ASSERT_EQ(penalty({"1", leader, "2", "Blocking, again"}).status, 0);
    // Both penalties count, 1 + 2 = 3 points, so the second rework must not drop the first.
    EXPECT_EQ(pointsOf(readFile(folder / "01stand.stn"), leader), points - 3);
    ASSERT_EQ(undo("y\n").status, 0);
    EXPECT_EQ(seasonState(), afterFirst);
    ASSERT_EQ(undo("y\n").status, 0);
    EXPECT_EQ(seasonState(), before);
}

TEST_F(Penalty, APenaltyThatDoesNotFitChangesNothing) {
    playRace(1);
    const auto before = seasonState();
    const auto [leader, points] = standingsRow(readFile(folder / "01stand.stn"), 0);
    (void)points;
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string told;
    };
    // Status 1 is for well-formed words that do not fit the season: a race not yet scored, or a
    // driver who is not in the results. Status 2 is for words that are wrong in themselves, such
    // as 0 points, a line break in the reason or a missing reason.
    const Case cases[] = {
        {{"2", leader, "5", "Contact"}, 1, "Race 02 has not been scored yet"},
        {{"1", "Nobody Here", "5", "Contact"}, 1, "'Nobody Here', who is not in the results"},
        {{"1", leader, "0", "Contact"}, 2, "POINTS from 1 to 999"},
        {{"x", leader, "5", "Contact"}, 2, "RACE must be"},
        {{"1", "A, B", "5", "Contact"}, 2, "without a comma"},
        {{"1", leader, "5", "Two\nlines"}, 2, "a line of text"},
        {{"1", leader, "5"}, 2, "Usage: korvant --penalty"},
    };
    // All cases run on the same season, so the state is compared after each one; a change is then
    // reported with the case that made it.
    for (const Case& c : cases) {
        const PenaltyRun run = penalty(c.words);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.told), std::string::npos) << run.output;
        EXPECT_EQ(seasonState(), before) << run.output;
    }
}

}  // namespace
}  // namespace season_test
