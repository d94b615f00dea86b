#pragma once
// Handing the machine to the simulator for one qualifying or race session.
#include "records/context.h"

namespace simulator {

// 0 when the session produced the saved game and the qualifying results, else 1.
int runQualifyingSession(korvant::Context& ctx);
// 0 when the session produced the race results, else 1.
int runRaceSession(korvant::Context& ctx);

}  // namespace simulator
