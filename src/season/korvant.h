#pragma once
// The entry of korvant: start-up, the race menu loop and the end step.
#include "platform/clock.h"
#include "screen/graphics.h"

namespace korvant {

// Runs the program with the given presenter and clock; returns the exit status.
int runKorvant(screen::Presenter& presenter, platform::Clock& clock);

}  // namespace korvant
