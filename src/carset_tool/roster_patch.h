#pragma once
// The player's line of the car set's roster: drivers2.txt in the current folder gets the
// first line of m-forge.ini as its line 10 and is left read-only.

namespace mforge {

// Rewrites line 10 of drivers2.txt with the first line of m-forge.ini. Every other line is
// copied whole and unchanged; the roster's attributes are kept, read-only added. A roster
// that text mode would cut or merge (a Ctrl-Z before its end, CR-only line ends) is refused.
// The outcome is a console message; false after any failure, the roster as it was.
bool patchRosterLine();

}  // namespace mforge
