#pragma once
// The season folder korvant serves: a folder is one when it holds korvant.cal or korvant.ini.
// Any other folder is refused before anything is written there.
#include <string>
#include <string_view>

#include "records/context.h"
#include "screen/graphics.h"

namespace korvant {

// True when the current folder holds korvant.cal or korvant.ini, or when either could not be
// told there or not (never "no season" for a failing disk).
bool currentFolderIsSeason();

// The terminal's sentence for a folder that is not a season folder.
std::string notSeasonFolderSentence(std::string_view folder);

// Says on standard error and in a box (closed by any key) that `folder` is not a season
// folder; graphics must be up.
void reportNotSeasonFolder(screen::Graphics& gfx, std::string_view folder);

// Ends the program with status 1, after the sentence on standard error and a box, when the
// current folder (ctx.state.ownFolder) is not a season folder.
void checkSeasonFolder(screen::Graphics& gfx, Context& ctx);

}  // namespace korvant
