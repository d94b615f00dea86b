#pragma once
// The three report screens: the qualifying grid in pairs of positions, the captured race
// results and the season standings paged 29 rows at a time. Each marks the player's line in
// green, waits for a key and redraws the race menu screen.
#include <string>

#include "records/context.h"

namespace scoring {

void showQualifyingResults(korvant::Context& ctx);
void showRaceResults(korvant::Context& ctx);
void showSeasonStandings(korvant::Context& ctx);

// A qualifying value as the grid shows it: %g with 6 significant digits, then exactly three
// digits after the point (cut, not rounded).
std::string qualifyingValueText(double value);

}  // namespace scoring
