#pragma once
// New seasons kept apart: when a season starts (korvant.ini written at a first start), every
// file an earlier season left in the season folder moves into seasons\<first date>-<last
// date>\, nothing deleted, so that the new season's database and reports start empty.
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

// At a first start, with korvant.ini just written: moves the earlier season's files away.
// When a move fails, the files moved so far go back, korvant.ini is deleted (the next start
// tries again) and the program ends with status 1 after a box naming the file.
void keepEarlierSeasonApart(screen::Graphics& gfx, Context& ctx);

}  // namespace korvant
