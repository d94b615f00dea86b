#pragma once
// korvant-page: writes season.html into a season folder (the current folder, or the one
// given) from korvant's files there; with earlier seasons kept in its seasons folder, a page
// for each of them and index.html linking them all.
#include <ostream>
#include <string>
#include <vector>

namespace page {

constexpr const char* pageFileName = "season.html";

// Runs the program with its arguments (without the program name). Returns the exit status:
// 0 when the pages were written, 1 when the folder holds no season, the page cannot be written
// or the arguments are wrong. Notes about left-out files go to `err`, as does every failure.
int runSeasonPage(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace page
