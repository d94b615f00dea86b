#pragma once
// The simulator's options file gameopts.cfg: the first 157 bytes are patched with the current
// race's settings before a run and put back after it. The offsets are in records/options_block.h.
#include <string_view>

#include "records/options_block.h"
#include "records/season.h"

namespace simulator {

// The options block as a patch found it, for the restore after the run.
struct SavedOptions {
    korvant::OptionsBlock block{};
    bool found = false;  // the patch found a file to read
};

// Writes the race's values into a block; every other byte keeps its value.
void applyRaceOptions(korvant::OptionsBlock& block, const korvant::RaceEntry& race);

// Reads the block of the file (zero bytes where the file is shorter) and writes the patched
// block back; returns the block as read. A file that cannot be opened is neither read nor
// written, and the result says it was not found.
SavedOptions patchGameOptions(std::string_view optionsPath, const korvant::RaceEntry& race);

// Writes the saved block back into the first 157 bytes, only when the patch found the file
// and the file can be opened.
void restoreGameOptions(const SavedOptions& saved, std::string_view optionsPath);

}  // namespace simulator
