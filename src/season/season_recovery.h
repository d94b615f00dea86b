#pragma once
// The first step of every start on a season folder, once its lock is held: a change of the
// season that a kill, a closed terminal or a power cut left unfinished is completed or taken
// back (see store/transaction.h), and the player is told which.
#include <string>
#include <vector>

#include "records/context.h"
#include "screen/graphics.h"

namespace korvant {

// The folders outside the season that a change of it may touch: the game folder named by the
// season's korvant.ini (the car set and gameopts.cfg lie in it); none without a readable one.
std::vector<std::string> seasonChangeFolders(const std::string& seasonFolder);

// Completes or takes back an unfinished change of the season in ctx.state.ownFolder and shows
// a box that says which (none when there was nothing to do). A record that names files
// outside the season and the game folder is not followed: a box says so. When the change can
// be neither completed nor taken back, the box names the file and the program ends with
// status 1, the season left for the next start.
void recoverSeason(screen::Graphics& gfx, Context& ctx);

}  // namespace korvant
