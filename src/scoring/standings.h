#pragma once
// Points, the season database korvant.pts and the standings report NNstand.stn: scoreRace
// applies the season's rules (season_rules.h) to korvant's files.
#include "records/drivers.h"
#include "records/season.h"
#include "scoring/season_rules.h"

namespace scoring {

enum class ScoringStatus {
    Scored,
    RaceResultsMissing,          // NNrace.stn of the own folder cannot be opened or read
    DatabaseUnreadable,          // korvant.pts is there but cannot be read
    DatabaseReadOnly,            // korvant.pts is read-only
    DatabaseTemporaryUnwritten,  // korvant.tmp could not be written
    StandingsUnwritten,          // NNstand.stn could not be written
    DatabaseNotReplaced,         // korvant.tmp could not replace korvant.pts
};

// Scores the captured NNrace.stn of the own folder into korvant.pts and writes NNstand.stn;
// `drivers` holds the standings after it (and is empty when it is not Scored). On any
// failure korvant.pts is kept as it was and nothing is left behind.
ScoringStatus scoreRace(const korvant::SeasonState& state, korvant::DriverTable& drivers);

}  // namespace scoring
