#pragma once
// The three report screens: the qualifying grid in pairs of positions, the captured race
// results and the season standings paged 29 rows at a time. Each marks the player's line in
// green, waits for a key and redraws the race menu screen. They show what they are given and
// read no file.
#include <string>
#include <vector>

#include "records/drivers.h"
#include "records/season.h"
#include "screen/graphics.h"

namespace screen {

// The grid in its order: the race's number of cars of it (all when the race sets none).
void showQualifyingResults(Graphics& g, const korvant::SeasonState& state,
                           const korvant::DriverTable& grid);
// The lines of the captured NNrace.stn as read (each keeping its line end): its result lines.
void showRaceResults(Graphics& g, const korvant::SeasonState& state,
                     const std::vector<std::string>& lines);
// The lines of NNstand.stn as read: every line after its title block and column header.
void showSeasonStandings(Graphics& g, const korvant::SeasonState& state,
                         const std::vector<std::string>& lines);

// A qualifying value as the grid shows it: %g with 6 significant digits, then exactly three
// digits after the point (cut, not rounded).
std::string qualifyingValueText(double value);

}  // namespace screen
