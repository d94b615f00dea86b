#pragma once
// The check of a season pack (korvant.cal and races/NN/ of a season folder, which come from
// other players) before its first race: every file read as korvant will read it, and every
// problem reported at once with its race, its file and what is wrong, instead of one box at a
// time weeks into the season.
#include <ostream>
#include <string>
#include <vector>

namespace korvant {

struct PackProblem {
    int race = 0;      // the race the problem belongs to; 0 for the season as a whole
    std::string file;  // the file, as a path below the season folder ("races/03/03qual.txt")
    std::string what;  // what is wrong, in words
};

// Checks the pack in `seasonFolder` (a host path). The tracks are looked for in `gameFolder`
// (a host path of the folder that holds the simulator); with an empty one they are not
// checked.
std::vector<PackProblem> checkSeasonPack(const std::string& seasonFolder,
                                         const std::string& gameFolder);

// korvant --check: checks the pack in `seasonFolder` (the current folder when empty), taking
// the game folder from its korvant.ini when it has one, and writes one line per problem to
// `out`, or that the pack is sound. Returns 0 for a sound pack, 1 otherwise.
int runPackCheck(const std::string& seasonFolder, std::ostream& out);

}  // namespace korvant
