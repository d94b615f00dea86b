#pragma once
// korvant --undo: takes back the last scored race of the season in the current folder. The
// season goes back to how history\NN\ kept it before race NN was scored: korvant.pts as it
// was (none before race 1), the race number NN again; the reports of race NN and the
// korvant.pts that held it move into history\NN\undone\. It asks on the terminal first, is
// refused while a korvant holds the season, and says what it did. A second undo goes one race
// further back.
#include <istream>
#include <ostream>
#include <string_view>

namespace korvant {

// Runs the undo with the question on `in` and every message on `out`; returns the exit
// status: 0 when the race was taken back or the answer was no, 1 when the undo could not be
// done (nothing changed, or what was done is said).
// A penalty added after the last scored race (korvant --penalty) is taken back first.
int undoLastRace(std::istream& in, std::ostream& out);

// What an interrupted change of the season left is finished or taken back first, and said on
// `out`; false when the terminal's change (named by `change`, "undo") must not go on.
bool recoverSeasonFirst(std::ostream& out, std::string_view change);

}  // namespace korvant
