#pragma once
// Points, the season database korvant.pts and the standings report NNstand.stn: scoreRace
// applies the season's rules (season_rules.h) to korvant's files.
#include <optional>
#include <string>

#include "records/drivers.h"
#include "records/season.h"
#include "scoring/season_rules.h"

namespace scoring {

enum class ScoringStatus {
    Scored,
    RaceResultsMissing,          // NNrace.stn of the own folder is not there
    RaceResultsUnreadable,       // NNrace.stn is there but cannot be opened or read
    RaceResultsEmpty,            // NNrace.stn holds no result line that names a driver
    DatabaseUnexamined,          // whether korvant.pts is there (or read-only) cannot be told
    DatabaseUnreadable,          // korvant.pts is there but cannot be read
    DatabaseReadOnly,            // korvant.pts is read-only
    DatabaseTemporaryUnwritten,  // the new database could not be written
    StandingsUnwritten,          // NNstand.stn could not be written
    DatabaseNotReplaced,         // the new database could not replace korvant.pts
    DatabaseTotalsOverflow,      // a season total would no longer fit korvant.pts's numbers
};

// What scoring gave: the status, and for a failed file call the host's error code.
struct ScoringResult {
    ScoringStatus status = ScoringStatus::Scored;
    int error = 0;
};

// What scoring a race gives before anything is written: the status (Scored, or why not, as
// scoreRaceFiles gives it short of its writes), the standings in their final order and the
// whole new korvant.pts and NNstand.stn (lines ending in LF, to be written in text mode).
struct RaceOutcome {
    ScoringResult result;
    korvant::DriverTable standings;
    std::string databaseText;
    std::string standingsText;
};
// Reads the captured NNrace.stn and korvant.pts of the own folder and scores the race,
// writing nothing. A read-only korvant.pts is refused, as scoreRaceFiles refuses it.
RaceOutcome scoreRaceOutcome(const korvant::SeasonState& state);

// Scores the captured NNrace.stn of the own folder into korvant.pts and writes NNstand.stn;
// `drivers` holds the standings after it (and is empty when it is not Scored). On any
// failure korvant.pts is kept as it was and nothing is left behind. The new database is
// written as a new file of its own (never through korvant.tmp or a link of that name).
// `leagueReport`, when given, is the NNstand.stn written instead of the DOS rules' one (the
// standings under the season's own rules); korvant.pts is the same either way.
ScoringResult scoreRaceFiles(const korvant::SeasonState& state, korvant::DriverTable& drivers,
                             const std::optional<std::string>& leagueReport = std::nullopt);
// The same, the status alone.
ScoringStatus scoreRace(const korvant::SeasonState& state, korvant::DriverTable& drivers);

}  // namespace scoring
