#pragma once
// The standings under a league's rules (korvant.rul): worked out afresh from every scored
// race's captured result lines, so that a dropped round or a penalty added later changes the
// whole table. Also what the title still needs with races left. Pure: lines in, tables out.
#include <string>
#include <vector>

#include "formats/league_rules.h"
#include "formats/result_files.h"
#include "records/drivers.h"

namespace scoring {

// One scored race: its number and the lines of its captured NNrace.stn.
struct RaceLines {
    int number = 0;
    std::vector<std::string> lines;
};

// A driver's result in one race under the rules.
struct RaceScore {
    int race = 0;
    int place = 0;          // in the finishing order after places penalties; 0: not in the race
    int points = 0;         // the race's points, bonuses included
    int penaltyPoints = 0;  // taken off the season total for this race
    int placesLost = 0;     // by a places penalty
    bool dropped = false;   // a result the total does not count
    std::vector<std::string> reasons;  // of the penalties of this race
};

struct LeagueStanding {
    korvant::DriverRecord record;  // points: the counted total less the penalties
    std::vector<RaceScore> races;  // one per scored race, in race order
    int databaseOrder = 0;         // the line of the driver in the season database's order
    bool eligible = true;          // has the starts the title needs (by the season's end)
};

// A rule that cannot be applied to the races (a penalty for a driver not in that race).
struct LeagueProblem {
    int line = 0;
    std::string what;
};

struct LeagueTable {
    std::vector<LeagueStanding> standings;  // ranked by the rules
    std::vector<LeagueProblem> problems;
};

// The standings after the given races (in race order) of a season of `seasonRaces` races.
LeagueTable leagueStandings(const formats::LeagueRules& rules, int seasonRaces,
                            const std::vector<RaceLines>& races);

// The standings report NNstand.stn of the table, in the layout korvant writes it.
std::string leagueReportText(const formats::RaceTitle& title, const LeagueTable& table);

// What the title still needs with races left.
struct TitleOutlook {
    enum class Leader {
        Open,            // the leader cannot be sure of the title at the next race
        Champion,        // the season is over, or no one can catch the leader any more
        AnyResult,       // champion at the next race whatever the result
        FinishOrBetter,  // champion at the next race by finishing `place` or better
    };
    int racesLeft = 0;
    int mostPerRace = 0;            // the most points one race can give a driver
    std::vector<int> mostPossible;  // per standing: the most points by the season's end
    std::vector<bool> canWin;       // per standing
    Leader leader = Leader::Open;
    int place = 0;      // for FinishOrBetter
    int champion = -1;  // the index of the champion (or the sure one), -1: none
};
TitleOutlook titleOutlook(const formats::LeagueRules& rules, int seasonRaces,
                          const LeagueTable& table);

// "1st", "2nd", "3rd", "4th", ... "11th", "21st".
std::string ordinal(int place);

}  // namespace scoring
