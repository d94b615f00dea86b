// The standings under a league's rules, against the hand calculation of the example season
// (support/league_season.h); the DOS rules
// giving the DOS standings; places penalties; the title arithmetic with races left.
#include "scoring/league_standings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/result_files.h"
#include "scoring/driver_table.h"
#include "scoring/season_rules.h"
#include "support/league_season.h"

namespace {

using formats::LeagueRules;
using scoring::LeagueTable;
using scoring::RaceLines;

using testing_support::leagueRace;

std::vector<RaceLines> season() {
    return testing_support::leagueSeason();
}
LeagueRules exampleRules() {
    return testing_support::leagueRules();
}
RaceLines race(int number, const std::vector<testing_support::LeagueResult>& results) {
    return leagueRace(number, results);
}

// Keeps the order of the standings, so an index into the result is a rank: 0 is the leader and 1
// the driver in second place.
std::vector<std::string> names(const LeagueTable& table) {
    std::vector<std::string> found;
    for (const scoring::LeagueStanding& s : table.standings) {
        found.push_back(s.record.name);
    }
    return found;
}

// Three of the four results count. Cy Cole has 12, 3 and 4 points from the first three races, in
// an order not given here, and 12 - 5 = 7 from the last. Without the 3 of race 2 that makes 12 + 4
// + 7 = 23.
TEST(LeagueStandings, TheExampleSeasonGivesTheHandCalculation) {
    const LeagueTable table = scoring::leagueStandings(exampleRules(), 4, season());
    ASSERT_TRUE(table.problems.empty());
    EXPECT_EQ(names(table),
              (std::vector<std::string>{"Ann Able", "Cy Cole", "Ben Bold", "Dan Dare"}));
    struct Expected {
        int points, car, starts, wins, poles, lcompl, lled, top5, best, worst, dropped;
    };
    // The last number is the race whose result is left out of the total. Starts, wins, poles and
    // laps still cover all four races, the dropped one too.
    const Expected expected[] = {
        {26, 1, 4, 1, 2, 396, 80, 4, 1, 4, 4},
        {23, 3, 4, 2, 0, 398, 100, 4, 1, 4, 2},
        {23, 2, 4, 1, 1, 397, 30, 4, 1, 4, 3},
        {15, 4, 4, 0, 1, 399, 0, 4, 2, 4, 1},
    };
    // The rows are compared by rank, so a wrong order shows up as wrong values under the name of
    // the driver who was found there.
    for (std::size_t k = 0; k < 4; ++k) {
        const scoring::LeagueStanding& s = table.standings[k];
        const korvant::DriverRecord& r = s.record;
        const Expected& e = expected[k];
        EXPECT_EQ(r.points, e.points) << r.name;
        EXPECT_EQ(r.carNumber, e.car) << r.name;
        EXPECT_EQ(r.starts, e.starts) << r.name;
        EXPECT_EQ(r.wins, e.wins) << r.name;
        EXPECT_EQ(r.poles, e.poles) << r.name;
        EXPECT_EQ(r.lcompl, e.lcompl) << r.name;
        EXPECT_EQ(r.lled, e.lled) << r.name;
        EXPECT_EQ(r.top5, e.top5) << r.name;
        EXPECT_EQ(r.best, e.best) << r.name;
        EXPECT_EQ(r.worst, e.worst) << r.name;
        ASSERT_EQ(s.races.size(), 4u);
        for (const scoring::RaceScore& race : s.races) {
            // Compares two truth values, so it fails both when the expected race was not dropped
            // and when any other race was.
            EXPECT_EQ(race.dropped, race.race == e.dropped) << r.name << " race " << race.race;
        }
    }
    // Cy Cole in race 4. The points are those before the penalty, which is kept beside them: 12
    // and 5, of which 7 go into his total.
    const scoring::RaceScore& penalised = table.standings[1].races[3];
    EXPECT_EQ(penalised.points, 12);
    EXPECT_EQ(penalised.penaltyPoints, 5);
    EXPECT_EQ(penalised.reasons, std::vector<std::string>{"Avoidable contact"});
}

// Ben Bold and Cy Cole share 23 points in the example season, so the name at index 1 shows which
// of them the rule under test has put first.
TEST(LeagueStandings, TieBreaksDecideEqualPointsInTheirOrder) {
    LeagueRules rules = exampleRules();
    rules.tieBreaks = {formats::TieBreak::Database};
    EXPECT_EQ(names(scoring::leagueStandings(rules, 4, season()))[1], "Ben Bold");
    // Counting back compares the numbers of wins, and Cy has two against Ben's one.
    rules.tieBreaks = {formats::TieBreak::Countback};
    EXPECT_EQ(names(scoring::leagueStandings(rules, 4, season()))[1], "Cy Cole");
    // Both have a win as their best finish: best finish leaves them to the database order.
    rules.tieBreaks = {formats::TieBreak::BestFinish};
    EXPECT_EQ(names(scoring::leagueStandings(rules, 4, season()))[1], "Ben Bold");
}

// The DOS scoring of the same races: each race scored and merged into the database.
korvant::DriverTable dosStandings(const std::vector<RaceLines>& races) {
    std::vector<std::string> database;
    for (const RaceLines& r : races) {
        // Each race is merged into the database left by the races before it, starting from an
        // empty one, so the races must be passed in the order they were run.
        database = scoring::mergeDatabase(database, scoring::scoreResultLines(r.lines));
    }
    korvant::DriverTable table;
    for (const std::string& line : database) {
        table.push_back(scoring::parseDatabaseLine(line));
    }
    // Sorting comes after the last merge, on the complete totals.
    scoring::sortByPoints(table, 0, table.size());
    return table;
}

// Compares the two ways of scoring as whole report texts, so order, totals and layout must all
// agree. The added fifth race brings in a driver without earlier results, who therefore has to
// join a table that is already filled.
TEST(LeagueStandings, TheDefaultRulesGiveTheDosStandingsReport) {
    std::vector<RaceLines> races = season();
    races.push_back(race(5, {{1, 5, 1, "Eve Ende", 100, 100},  // a newcomer who wins
                             {2, 4, 2, "Dan Dare", 100, 0},
                             {3, 2, 3, "Ben Bold", 100, 0}}));
    // Rules left at their defaults stand for the DOS scoring. The 16 races of the season are more
    // than the five held, which must not change the standings.
    const LeagueTable table = scoring::leagueStandings(LeagueRules{}, 16, races);
    const korvant::DriverTable dos = dosStandings(races);
    const formats::RaceTitle title{"05", "Phoenix 200", "phoenix"};
    std::vector<formats::DatabaseLine> entries;
    for (const korvant::DriverRecord& r : dos) {
        entries.push_back(scoring::databaseEntry(r));
    }
    EXPECT_EQ(scoring::leagueReportText(title, table),
              formats::standingsReportText(title, entries));
}

TEST(LeagueStandings, APlacesPenaltyReRanksTheRaceBeforeItIsScored) {
    LeagueRules rules = exampleRules();
    // The penalties are applied in this order, each to the result of the one before. Nine places
    // are more than the field of four has, so the second one stops at the last place.
    rules.penalties = {{1, "Ann Able", formats::PenaltyKind::Places, 2, "Jumped the start", 3},
                       {1, "Cy Cole", formats::PenaltyKind::Places, 9, "Past the end", 4}};
    // Only the first race is passed, so a driver's total is what this one race gave.
    const LeagueTable table = scoring::leagueStandings(rules, 4, {season().front()});
    ASSERT_TRUE(table.problems.empty());
    // Ann, Ben, Cy, Dan becomes Ben, Cy, Ann, Dan, then Cy goes to the end: Ben, Ann, Dan, Cy.
    // Ann keeps her pole and laps-led bonuses.
    struct Expected {
        const char* name;
        int place, points;
    };
    const Expected expected[] = {
        {"Ben Bold", 1, 10}, {"Ann Able", 2, 6 + 1 + 2}, {"Dan Dare", 3, 4}, {"Cy Cole", 4, 3}};
    for (const Expected& e : expected) {
        // Looked up by name, because the rank in the standings is not what is being checked here.
        const auto s = std::find_if(table.standings.begin(), table.standings.end(),
                                    [&](const auto& d) { return d.record.name == e.name; });
        ASSERT_NE(s, table.standings.end());
        EXPECT_EQ(s->races[0].place, e.place) << e.name;
        EXPECT_EQ(s->races[0].points, e.points) << e.name;
        // The win moves with the places: it goes to Ben Bold, who inherits first place, and is
        // taken from Ann Able.
        EXPECT_EQ(s->record.wins, e.place == 1 ? 1 : 0) << e.name;
    }
}

// Both penalties name a driver who never raced, but only the one for race 2 can be checked. Race 9
// belongs to the 16 races of the season and has no results yet, so its line is no error so far.
TEST(LeagueStandings, APenaltyForADriverNotInTheRaceIsAProblemWithItsLine) {
    LeagueRules rules = exampleRules();
    rules.penalties = {{2, "Zed Zero", formats::PenaltyKind::Points, 5, "Who?", 7},
                       {9, "Zed Zero", formats::PenaltyKind::Points, 5, "Not run yet", 8}};
    const LeagueTable table = scoring::leagueStandings(rules, 16, season());
    ASSERT_EQ(table.problems.size(), 1u);  // a race not scored yet is not looked at
    EXPECT_EQ(table.problems[0].line, 7);
    EXPECT_NE(table.problems[0].what.find("'Zed Zero'"), std::string::npos);
}

TEST(TitleOutlook, WithARaceLeftTellsWhoCanWinAndWhatTheLeaderNeeds) {
    std::vector<RaceLines> three = season();
    // Taking away race 4 leaves three results in a season of four, which is one race still to run.
    three.pop_back();
    const LeagueRules rules = exampleRules();
    const LeagueTable table = scoring::leagueStandings(rules, 4, three);
    // After three races: Ann 26, Ben 22, Cy 19, Dan 11. A race gives at most 10 + 1 + 2.
    ASSERT_EQ(names(table),
              (std::vector<std::string>{"Ann Able", "Ben Bold", "Cy Cole", "Dan Dare"}));
    const scoring::TitleOutlook outlook = scoring::titleOutlook(rules, 4, table);
    EXPECT_EQ(outlook.racesLeft, 1);
    EXPECT_EQ(outlook.mostPerRace, 13);
    // Best 3: Ann 13+7+13, Ben 13+13+6, Cy 13+12+4, Dan 13+4+4.
    EXPECT_EQ(outlook.mostPossible, (std::vector<int>{33, 32, 29, 21}));
    // Dan Dare's best possible 21 is below the 26 that Ann already has, so he is out. Ben's 32 and
    // Cy's 29 are above it, so they can still pass her.
    EXPECT_EQ(outlook.canWin, (std::vector<bool>{true, true, true, false}));
    // Winning gives Ann 13+10+7 = 30, more than Ben's 13+9+6 with Ann ahead of him; second
    // gives her 26, which Ben's 32 passes.
    EXPECT_EQ(outlook.leader, scoring::TitleOutlook::Leader::FinishOrBetter);
    // First place is the lowest finish with which Ann is certain of the title, so here she has to
    // win.
    EXPECT_EQ(outlook.place, 1);
    // An index into the standings. It names the leader even while the title is still open.
    EXPECT_EQ(outlook.champion, 0);
}

// With all four races held nothing is left to win, so the leader is the champion, unless the
// minimum number of starts rules out everybody, which gives -1 instead of an index.
TEST(TitleOutlook, NamesTheChampion) {
    LeagueRules rules = exampleRules();
    const LeagueTable over = scoring::leagueStandings(rules, 4, season());
    scoring::TitleOutlook outlook = scoring::titleOutlook(rules, 4, over);
    EXPECT_EQ(outlook.leader, scoring::TitleOutlook::Leader::Champion);
    EXPECT_EQ(outlook.champion, 0);
    // Ann has four starts, the others too: with five needed no one is champion.
    rules.minimumStarts = 5;
    outlook = scoring::titleOutlook(rules, 4, scoring::leagueStandings(rules, 4, season()));
    EXPECT_EQ(outlook.champion, -1);
}

// With 100 points for a win, 1 for second place and no bonuses, the totals follow from the
// finishing places alone and each case can be worked out in the head.
TEST(TitleOutlook, TellsAChampionAlreadyAndAPlaceThatIsEnough) {
    LeagueRules wide;
    wide.points = {100, 1};
    wide.poleBonus = wide.mostLapsLedBonus = 0;
    const RaceLines first = race(1, {{1, 1, 1, "Ann Able", 100, 0}, {2, 2, 2, "Ben Bold", 100, 0}});
    const RaceLines again = race(2, {{1, 1, 2, "Ann Able", 100, 0}, {2, 2, 1, "Ben Bold", 100, 0}});
    struct Case {
        int seasonRaces;
        std::vector<RaceLines> held;
        scoring::TitleOutlook::Leader leader;
        int place;
    };
    using Leader = scoring::TitleOutlook::Leader;
    // The figures behind the cases: in the first Ben can reach 102 against Ann's 200, in the
    // second 202 against 200, and in the third 102 against the 200 she already has. The place is 0
    // whenever no finish has to be named.
    const Case cases[] = {
        // 100 to 1 with two left: winning gives 200, Ben can reach 1 + 1 + 100.
        {3, {first}, Leader::FinishOrBetter, 1},
        // Three left: Ben can reach 1 + 1 + 100 + 100, more than Ann's 200.
        {4, {first}, Leader::Open, 0},
        // 200 to 2 with one left: no one can catch Ann.
        {3, {first, again}, Leader::Champion, 0},
    };
    for (const Case& c : cases) {
        const scoring::TitleOutlook outlook = scoring::titleOutlook(
            wide, c.seasonRaces, scoring::leagueStandings(wide, c.seasonRaces, c.held));
        EXPECT_EQ(outlook.leader, c.leader)
            << c.seasonRaces << " races, " << c.held.size() << " held";
        EXPECT_EQ(outlook.place, c.place)
            << c.seasonRaces << " races, " << c.held.size() << " held";
    }
}

TEST(Ordinal, GivesEnglishOrdinals) {
    // 11, 12 and 13 are the exceptions that a rule by the last digit would get wrong, and 21 and
    // 22 show that the exception ends there.
    const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},
                                                 {4, "4th"},   {11, "11th"}, {12, "12th"},
                                                 {13, "13th"}, {21, "21st"}, {22, "22nd"}};
    for (const auto& [place, text] : cases) {
        EXPECT_EQ(scoring::ordinal(place), text);
    }
}

}  // namespace
