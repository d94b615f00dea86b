#pragma once
// The player's line of the car set's roster: drivers2.txt in the current folder gets the
// first line of m-forge.ini as its line 10 and is left read-only.

namespace mforge {

// Rewrites line 10 of drivers2.txt with the first line of m-forge.ini. Every other line is
// copied unchanged; the roster's attributes are kept, read-only added. The outcome is a
// console message; on any failure the roster stays as it was.
void patchRosterLine();

}  // namespace mforge
