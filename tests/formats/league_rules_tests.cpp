// korvant.rul: the DOS rules as defaults, every setting read, and each wrong line told with
// its line number, with no rule set given for a file with any problem.
#include "formats/league_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using formats::LeagueRules;
using formats::parseLeagueRules;

TEST(LeagueRules, AnEmptyOrCommentOnlyFileGivesTheDosRules) {
    const formats::RulesReading reading =
        parseLeagueRules({"; the DOS rules\n", "\n", "   ; indented comment\n", "\t\n"});
    ASSERT_TRUE(reading.ok());
    const LeagueRules& r = reading.rules;
    EXPECT_EQ(r.points, (std::vector<int>{20, 16, 14, 12, 10, 8, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(r.poleBonus, 1);
    EXPECT_EQ(r.mostLapsLedBonus, 1);
    EXPECT_EQ(r.lapLedBonus, 0);
    EXPECT_EQ(formats::countedResults(r, 16), 16);
    EXPECT_EQ(r.tieBreaks, std::vector<formats::TieBreak>{formats::TieBreak::Database});
    EXPECT_EQ(r.minimumStarts, 0);
    EXPECT_TRUE(r.penalties.empty());
}

TEST(LeagueRules, EverySettingIsRead) {
    const formats::RulesReading reading = parseLeagueRules({
        "Points = 25, 18 15 12\r\n",
        "pole   BONUS = 0\n",
        "most laps led bonus=2\n",
        "lap led bonus = 1\n",
        "count = Best 3\n",
        "tie-break = countback, best finish, database\n",
        "minimum starts = 2\n",
        "penalty = 4, Al Unser Jr., 5 points, Jumped the start, twice\n",
        "penalty = 2,Cy Cole,1 place,Blocking",
    });
    ASSERT_TRUE(reading.ok()) << reading.problems.front().what;
    const LeagueRules& r = reading.rules;
    EXPECT_EQ(r.points, (std::vector<int>{25, 18, 15, 12}));
    EXPECT_EQ(r.poleBonus, 0);
    EXPECT_EQ(r.mostLapsLedBonus, 2);
    EXPECT_EQ(r.lapLedBonus, 1);
    EXPECT_EQ(formats::countedResults(r, 16), 3);
    EXPECT_EQ(r.tieBreaks, (std::vector<formats::TieBreak>{formats::TieBreak::Countback,
                                                           formats::TieBreak::BestFinish,
                                                           formats::TieBreak::Database}));
    EXPECT_EQ(r.minimumStarts, 2);
    ASSERT_EQ(r.penalties.size(), 2u);
    const formats::Penalty& first = r.penalties[0];
    EXPECT_EQ(first.race, 4);
    EXPECT_EQ(first.driver, "Al Unser Jr.");
    EXPECT_EQ(first.kind, formats::PenaltyKind::Points);
    EXPECT_EQ(first.amount, 5);
    EXPECT_EQ(first.reason, "Jumped the start, twice");  // the reason may hold commas
    EXPECT_EQ(first.line, 8);
    EXPECT_EQ(r.penalties[1].kind, formats::PenaltyKind::Places);
    EXPECT_EQ(r.penalties[1].amount, 1);
    EXPECT_EQ(r.penalties[1].line, 9);
}

TEST(LeagueRules, DropWorstCountsTheSeasonsRacesLessTheDropped) {
    const formats::RulesReading reading = parseLeagueRules({"count = drop worst 2\n"});
    ASSERT_TRUE(reading.ok());
    EXPECT_EQ(formats::countedResults(reading.rules, 16), 14);
    EXPECT_EQ(formats::countedResults(reading.rules, 2), 1);  // never fewer than one
}

// " 1 1 1 ...": `count` numbers.
std::string ones(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        text += " 1";
    }
    return text;
}

TEST(LeagueRules, FortyPointsAreTheMost) {
    const formats::RulesReading reading = parseLeagueRules({"points =" + ones(40)});
    ASSERT_TRUE(reading.ok());
    EXPECT_EQ(reading.rules.points.size(), 40u);
}

TEST(LeagueRules, EachWrongLineIsToldWithItsNumber) {
    struct Case {
        std::string line;
        std::string told;  // a part of the problem's text
    };
    const Case cases[] = {
        {"points 20 16", "no '='"},
        {"points = ", "from 1 to 40 numbers"},
        {"points = 20 sixteen", "'sixteen' is not a whole number from 0 to 999"},
        {"points = 20 -3", "'-3'"},
        {"points = 1000", "'1000'"},
        {"points =" + ones(41), "from 1 to 40"},
        {"pole bonus = one", "'pole bonus' must be"},
        {"most laps led bonus = 2.5", "'most laps led bonus' must be"},
        {"count = best", "'count' must be"},
        {"count = best 0", "the best N results"},
        {"count = drop worst x", "drop worst N"},
        {"count = some", "'count' must be"},
        {"tie-break = coin toss", "'coin toss' is none of"},
        {"tie-break = countback, countback", "'countback' is given twice"},
        {"minimum starts = 100", "'minimum starts' must be"},
        {"sprint races = 2", "'sprint races' is no setting"},
        {"penalty = 4, Cy Cole, 5 points", "'penalty' needs"},
        {"penalty = 4, Cy Cole, 5 points,  ", "'penalty' needs"},
        {"penalty = 0, Cy Cole, 5 points, Contact", "the race '0'"},
        {"penalty = four, Cy Cole, 5 points, Contact", "the race 'four'"},
        {"penalty = 4, , 5 points, Contact", "driver's name"},
        {"penalty = 4, " + std::string(30, 'x') + ", 5 points, Contact", "driver's name"},
        {"penalty = 4, Cy Cole, 5 seconds, Contact", "'5 seconds' is not"},
        {"penalty = 4, Cy Cole, 0 points, Contact", "'0 points' is not"},
        {"penalty = 4, Cy Cole, points, Contact", "'points' is not"},
        {"; " + std::string(250, 'x'), "longer than 249"},
    };
    for (const Case& c : cases) {
        const formats::RulesReading reading =
            parseLeagueRules({"; rules\n", "lap led bonus = 1\n", c.line + "\n"});
        ASSERT_EQ(reading.problems.size(), 1u) << c.line;
        EXPECT_EQ(reading.problems[0].line, 3) << c.line;
        EXPECT_NE(reading.problems[0].what.find(c.told), std::string::npos)
            << c.line << ": " << reading.problems[0].what;
    }
}

TEST(LeagueRules, EveryProblemIsListedInLineOrderAndASettingGivenTwiceNamesTheFirst) {
    const formats::RulesReading reading = parseLeagueRules({
        "points = 10 6 4\n",
        "pole bonus = x\n",
        "Points = 9 5\n",
        "penalty = 1, A, 1 point, ok\n",
        "penalty = 2, B, 1 point, also ok\n",
        "count = best 2\n",
        "count = all\n",
    });
    ASSERT_EQ(reading.problems.size(), 3u);
    EXPECT_EQ(reading.problems[0].line, 2);
    EXPECT_EQ(reading.problems[1].line, 3);
    EXPECT_EQ(reading.problems[1].what, "'points' is given twice (first on line 1)");
    EXPECT_EQ(reading.problems[2].line, 7);
    EXPECT_FALSE(reading.ok());  // no half rule set: the caller scores nothing with it
}

}  // namespace
