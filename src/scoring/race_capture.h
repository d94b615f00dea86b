#pragma once
// The capture of the simulator's race results into korvant's own NNrace.stn, behind a short
// header that names the race.
#include <string_view>

#include "records/context.h"

namespace scoring {

// Copies the simulator's file whole, at any length, behind the header into NNrace.stn of the
// current (own) folder, replacing it. Returns false (after a message box naming the file)
// when the simulator's file cannot be read or the copy cannot be written; an old NNrace.stn
// is then kept.
bool captureRaceResults(korvant::Context& ctx, std::string_view simResultsPath);

}  // namespace scoring
