#pragma once
// New seasons kept apart: when a season starts (korvant.ini written at a first start), every
// file an earlier season left in the season folder moves into seasons\<first date>-<last
// date>\ with a copy of the calendar, nothing deleted, so that the new season's database and
// reports start empty.
#include <string>
#include <string_view>
#include <vector>

#include "records/context.h"
#include "screen/graphics.h"

namespace korvant {

// True for the name of a file a season leaves in its folder, in any case: korvant.pts,
// korvant.tmp, NNqual_r.stn, NNrace.stn, NNstand.stn (NN two digits), season.html, and the
// history folder of the undo.
bool isSeasonFileName(std::string_view name);

// The season files in the current folder, in name order; empty when the folder cannot be read.
std::vector<std::string> seasonFilesInFolder();

// Where the season files of the current folder go: seasons\<first date>-<last date>, the dates
// (YYYY-MM-DD) of the oldest and newest modification among them; a folder of that name that
// is already there gives a name with "-2", "-3", ... after it.
std::string seasonArchiveFolder(const std::vector<std::string>& files);

// At a first start: korvant.ini for race 1 (`stateBytes`) written, and in the same change
// every file an earlier season left moved away (with a copy of korvant.cal beside them), all or
// nothing. When the change cannot be made, nothing is moved, no korvant.ini is written (the
// next start tries again) and the program ends with status 1 after a box naming the file; so
// it does when the season folder cannot be read.
void startNewSeason(screen::Graphics& gfx, Context& ctx, const std::string& stateBytes);

}  // namespace korvant
