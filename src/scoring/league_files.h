#pragma once
// Reading what the standings under a league's rules are worked out from: korvant.rul and the
// captured results of every scored race of a season folder (an empty folder text: the
// current folder). A race's own NNrace.stn is read, or its copy in history\NN\ when the own
// one is gone.
#include <string>
#include <string_view>
#include <vector>

#include "formats/league_rules.h"
#include "scoring/league_standings.h"

namespace scoring {

struct LeagueRulesFile {
    enum class Status {
        None,        // no korvant.rul: the DOS rules
        Read,        // the rules are in `rules`
        Unreadable,  // there, but it cannot be read (`error`)
        Wrong,       // lines that do not parse (`problems`)
    };
    Status status = Status::None;
    int error = 0;
    formats::LeagueRules rules;
    std::vector<formats::RulesProblem> problems;
};
LeagueRulesFile readLeagueRulesFile(std::string_view folder);

// The races that are history: the history folder's name and where race NN is kept in it.
constexpr const char* raceHistoryFolderName = "history";
std::string raceHistoryCopy(std::string_view folder, int raceNumber, std::string_view name);

struct ScoredRacesFile {
    std::vector<RaceLines> races;  // every race that was read, in race order
    int missingRace = 0;           // the first race whose results could not be read, 0: none
    int error = 0;                 // the host's error code for it, 0 when it is not there
};
// The results of races 1 to lastRace.
ScoredRacesFile readScoredRaces(std::string_view folder, int lastRace);

}  // namespace scoring
