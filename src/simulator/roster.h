#pragma once
// Reading the player's name from the car set's roster.
#include "records/context.h"

namespace simulator {

// Reads line 10 of carSetFolder + "drivers2.txt" and sets state.playerName.
void readPlayerName(korvant::Context& ctx);

}  // namespace simulator
