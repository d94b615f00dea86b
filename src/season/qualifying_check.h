#pragma once
// The qualifying step's check before the grid: the simulator's qualifying results and the
// race's real qualifying must hold the same kind of value (speeds or lap times).
#include "records/context.h"
#include "screen/graphics.h"

namespace korvant {

// With the driver table loaded: true when NNqual.stn and NNqual.txt can hold the same kind of
// value. When one holds speeds and the other lap times, a box says which holds which and the
// caller writes nothing.
bool qualifyingValuesMatch(screen::Graphics& gfx, Context& ctx);

}  // namespace korvant
