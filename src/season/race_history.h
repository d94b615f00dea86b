#pragma once
// The season as it was before each scored race, kept for the undo: before the scoring of race
// NN changes anything, the files it changes (korvant.pts, korvant.ini with its race number,
// the race's NNqual_r.stn, NNrace.stn and NNstand.stn) are copied into history\NN\ of the
// season folder. A file that was not there has no copy.
#include <string>
#include <string_view>
#include <vector>

#include "records/context.h"
#include "screen/graphics.h"

namespace korvant {

constexpr const char* historyFolderName = "history";

// history\NN (no trailing separator).
std::string raceHistoryFolder(int raceNumber);

// The names the history of race NN keeps: korvant.pts, korvant.ini and the three reports.
std::vector<std::string> raceHistoryNames(std::string_view raceTag);

// Keeps the season as it is now in history\NN\ for the race about to be scored, the copies of
// an earlier scoring of the same race replaced (the undone\ folders left alone). True when
// every copy is on disk; otherwise a box names the file and the race must not be scored.
bool keepRaceHistory(screen::Graphics& gfx, Context& ctx);

}  // namespace korvant
