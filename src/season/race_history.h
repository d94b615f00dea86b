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
#include "store/transaction.h"

namespace korvant {

constexpr const char* historyFolderName = "history";

// history\NN (no trailing separator).
std::string raceHistoryFolder(int raceNumber);

// The names the history of race NN keeps: korvant.pts, korvant.ini and the three reports.
std::vector<std::string> raceHistoryNames(std::string_view raceTag);

// Adds to `change` the keeping of the season as it is now in history\NN\ for the race about
// to be scored: a copy of each file of raceHistoryNames, and the removal of an earlier copy
// of one that is not there now (the undone\ folders left alone). False after the box that
// names the file when a file cannot be read or history\NN is no folder of its own (a link):
// the race must then not be scored.
bool stageRaceHistory(screen::Graphics& gfx, Context& ctx, store::Transaction& change);

// The box of a history that could not be kept, naming its file or folder.
void showHistoryFailure(screen::Graphics& gfx, const std::string& path);

}  // namespace korvant
