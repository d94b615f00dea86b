#pragma once
// The qualifying values of the race's drivers: the player's own from the simulator's NNqual.stn
// (which also decides time or speed mode for the run), every computer driver's real one from
// races\NN\NNqual.txt.
#include "records/context.h"

namespace scoring {

// Reads the simulator's qualifying results (state.qualResultsPath). Switches the run to time
// mode when a line up to the player's holds "Time"; sets record 0's qual_speed or qual_time.
// Returns false when no line holds the player's name (record 0 is then left as it was).
bool readPlayerQualifying(korvant::Context& ctx);

// Reads the real qualifying reference (state.qualRefPath): realQualPos and qual_speed or
// qual_time of records 1 to driverCount - 1.
void readRealQualifying(korvant::Context& ctx);

}  // namespace scoring
