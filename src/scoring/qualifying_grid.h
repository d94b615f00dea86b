#pragma once
// The qualifying grid: the computer drivers' times follow the real qualifying, the player's
// is scaled by the race's AI cars strength, the times go into the simulator's racesave.bin
// and the grid order into the report NNqual_r.stn of korvant's own folder.
#include <cstdint>
#include <string>

#include "records/context.h"

namespace scoring {

// Computes the grid from ctx.drivers and writes racesave.bin (state.saveFilePath, only the
// two bytes at each record's offset) and NNqual_r.stn; fills and sorts ctx.qualifyingOrder.
// `playerFound` is what readPlayerQualifying returned. When the player's line was not found,
// when the strength is 200 or more, or when a file cannot be read or written, it shows a
// message box saying which and why, writes no grid (racesave.bin stays as it was, no
// NNqual_r.stn is written) and returns false.
bool computeQualifyingGrid(korvant::Context& ctx, bool playerFound);

// The text of the qualifying report for ctx.qualifyingOrder, byte for byte before text mode
// turns its line feeds into CR LF.
std::string qualifyingReportText(const korvant::Context& ctx);

}  // namespace scoring
