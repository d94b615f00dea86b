#pragma once
// The example season of the league rules' tests: four races of four drivers, the result lines
// as korvant captures them, and the example rules of the demo's korvant.rul. By hand, under
// those rules (10 6 4 3 2 1, pole 1, most laps led 2, best 3 of 4, countback, 5 points off
// Cy Cole in race 4) the races give:
//   Ann  13  6  7  3   best 3: 26 (race 4 dropped)
//   Ben   6 13  3  4   best 3: 23 (race 3 dropped)
//   Cy    4  3 12 12   best 3: 28 (race 2 dropped), less the 5 penalty points: 23
//   Dan   3  4  4  7   best 3: 15 (race 1 dropped)
// Cy and Ben are level on 23: Cy has two wins to Ben's one, so countback puts Cy second,
// although the database order (the first race's) has Ben before him.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/league_rules.h"
#include "formats/result_files.h"
#include "scoring/league_standings.h"

namespace testing_support {

struct LeagueResult {
    int finish, car, start;
    const char* name;
    int laps, led;
};

// A captured race: korvant's header, a table header and the result lines.
inline scoring::RaceLines leagueRace(int number, const std::vector<LeagueResult>& results) {
    scoring::RaceLines lines{number, {"\t\t\tRace results:\n", "Pos  # Car  Start  Driver\n"}};
    for (const LeagueResult& r : results) {
        formats::ResultLine fields;
        fields.finishPos = static_cast<std::int16_t>(r.finish);
        fields.carNumber = static_cast<std::int16_t>(r.car);
        fields.startPos = static_cast<std::int16_t>(r.start);
        fields.name = r.name;
        fields.lapsCompleted = static_cast<std::int16_t>(r.laps);
        fields.lapsLed = static_cast<std::int16_t>(r.led);
        lines.lines.push_back(formats::resultLineText(fields) + "\n");
    }
    return lines;
}

inline std::vector<scoring::RaceLines> leagueSeason() {
    return {
        leagueRace(1, {{1, 1, 1, "Ann Able", 100, 50},
                       {2, 2, 2, "Ben Bold", 100, 0},
                       {3, 3, 3, "Cy Cole", 100, 0},
                       {4, 4, 4, "Dan Dare", 99, 0}}),
        leagueRace(2, {{1, 2, 1, "Ben Bold", 100, 30},
                       {2, 1, 2, "Ann Able", 100, 20},
                       {3, 4, 3, "Dan Dare", 100, 0},
                       {4, 3, 4, "Cy Cole", 98, 0}}),
        leagueRace(3, {{1, 3, 2, "Cy Cole", 100, 40},
                       {2, 1, 1, "Ann Able", 100, 10},
                       {3, 4, 3, "Dan Dare", 100, 0},
                       {4, 2, 4, "Ben Bold", 97, 0}}),
        leagueRace(4, {{1, 3, 3, "Cy Cole", 100, 60},
                       {2, 4, 1, "Dan Dare", 100, 0},
                       {3, 2, 2, "Ben Bold", 100, 0},
                       {4, 1, 4, "Ann Able", 96, 0}}),
    };
}

// The example rules as korvant.rul lines, and as the rule set they give.
inline std::vector<std::string> leagueRulesText() {
    return {"; the example league\n",
            "points = 10 6 4 3 2 1\n",
            "pole bonus = 1\n",
            "most laps led bonus = 2\n",
            "count = best 3\n",
            "tie-break = countback\n",
            "penalty = 4, Cy Cole, 5 points, Avoidable contact\n"};
}
inline formats::LeagueRules leagueRules() {
    formats::LeagueRules rules;
    rules.points = {10, 6, 4, 3, 2, 1};
    rules.poleBonus = 1;
    rules.mostLapsLedBonus = 2;
    rules.countBest = 3;
    rules.tieBreaks = {formats::TieBreak::Countback};
    rules.penalties.push_back(
        {4, "Cy Cole", formats::PenaltyKind::Points, 5, "Avoidable contact", 7});
    return rules;
}

}  // namespace testing_support
