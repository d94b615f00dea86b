#pragma once
// korvant --penalty RACE DRIVER POINTS REASON: a penalty for a scored race as one change of
// the season in the current folder. The penalty line goes into korvant.rul (made when there
// is none) and the standings report of the last scored race is worked out again under the
// rules; korvant.rul and that report as they were are kept in history\NN\penalty-K\ (NN the
// last scored race), so that korvant --undo takes the penalty back byte for byte before it
// takes back any race. Refused while a korvant holds the season; every message on `out`.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace korvant {

// `words`: RACE, DRIVER, POINTS, REASON. Returns the exit status: 0 when the penalty was
// added, 1 when it was refused (nothing changed), 2 for wrong arguments.
int addPenalty(const std::vector<std::string>& words, std::ostream& out);

// True when the last scored race has a penalty kept for an undo.
bool hasPenaltyToTakeBack();
// Takes the last penalty back after the question on `in` (the undo's part for penalties).
int undoLastPenalty(std::istream& in, std::ostream& out);

}  // namespace korvant
