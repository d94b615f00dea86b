#pragma once
// korvant --game-path PATH [FOLDER]: the simulator's path of a season changed in its
// korvant.ini, on the terminal, without touching anything else of the season (the race number
// stays). The path is checked as the first start checks the path typed there.
#include <ostream>
#include <string>

namespace korvant {

// Changes the path in the korvant.ini of the current folder, which must hold a season that has
// begun; holds the season's lock while it does. Says what it did, or why nothing was changed,
// on `out`; returns 0, or 1 when nothing was changed.
int changeGamePath(std::string path, std::ostream& out);

}  // namespace korvant
