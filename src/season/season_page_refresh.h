#pragma once
// Keeps the season's web page current: after each change of the season korvant runs
// korvant-page, the one installed beside it, on the season folder, quietly (its output goes
// to a nameless file), and says in one line that the page is current or why it is not. The
// page is a convenience: a failure of it never fails the change.
#include <string>

namespace korvant {

// Runs korvant-page on `seasonFolder` (a DOS path text) with korvant's own environment and
// returns the line for the box.
std::string refreshSeasonPage(const std::string& seasonFolder);

}  // namespace korvant
