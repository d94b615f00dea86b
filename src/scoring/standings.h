#pragma once
// Points, the season database korvant.pts and the standings report NNstand.stn: scoreRace
// applies the season's rules (season_rules.h) to korvant's files.
#include "records/context.h"
#include "scoring/season_rules.h"

namespace scoring {

// Scores the captured NNrace.stn of the own folder into korvant.pts and writes NNstand.stn;
// ctx.drivers holds the standings after it. Returns 0 after a complete run, 1 when NNrace.stn
// cannot be opened (after its message box) or a file cannot be written (after a box naming
// it; the old files are kept).
int scoreRace(korvant::Context& ctx);

}  // namespace scoring
