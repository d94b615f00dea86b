/*
 * Feeds the answer to korvant::undoLastRace through in-memory streams and returns its status with
 * what it printed.
 */
#include "undo_fixture.h"

#include <sstream>

#include "season/undo.h"

namespace season_test {

UndoRun undo(const std::string& answer) {
    std::istringstream in(answer);
    std::ostringstream out;
    UndoRun run;
    run.status = korvant::undoLastRace(in, out);
    run.output = out.str();
    return run;
}

}  // namespace season_test
