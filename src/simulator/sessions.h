#pragma once
// Handing the machine to the simulator for one qualifying or race session.
#include "records/context.h"
#include "screen/graphics.h"

namespace simulator {

// The window was closed at a session's closing box ("Qualification is over !!!!" or "Race is
// over !!!!"): the session is complete, and the caller completes the step that box announces
// (the grid, the capture) before the program ends as on any closed window.
struct ClosedAfterSession : screen::CloseRequested {};

// 0 when the session produced the saved game and the qualifying results, else 1. Both throw
// ClosedAfterSession when the window is closed at their closing box.
int runQualifyingSession(screen::Graphics& gfx, korvant::Context& ctx);
// 0 when the session produced the race results, else 1.
int runRaceSession(screen::Graphics& gfx, korvant::Context& ctx);

}  // namespace simulator
