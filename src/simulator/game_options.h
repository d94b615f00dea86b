#pragma once
// The simulator's options file gameopts.cfg: the first 157 bytes are patched with the current
// race's settings before a run and put back after it. The block's layout is in
// formats/simulator_setup.h.
#include <string_view>

#include "formats/simulator_setup.h"
#include "platform/file_status.h"
#include "records/season.h"

namespace simulator {

// The options block as a patch found it, for the restore after the run.
struct SavedOptions {
    formats::OptionsBlock block{};
    bool found = false;   // the patch read the block: the restore puts it back
    bool failed = false;  // the file could not be opened or read (nothing written) or written
    int error = 0;        // the host's error code of that failure
};

// Writes the race's values into a block; every other byte keeps its value.
void applyRaceOptions(formats::OptionsBlock& block, const korvant::RaceEntry& race);

// Reads the block of the file (zero bytes where the file is shorter) and writes the patched
// block back; returns the block as read. A file that is not there is neither read nor written,
// and the result says it was not found. One that cannot be opened for another reason (denied,
// read-only) or read is left unwritten and not found; it and a failed write are marked failed
// in the result, with the reason.
SavedOptions patchGameOptions(std::string_view optionsPath, const korvant::RaceEntry& race);

// Writes the saved block back into the first 157 bytes, only when the patch read the block
// and the file is there. A failure, with its reason, when it cannot be opened, written or
// closed.
platform::FileStatus restoreGameOptions(const SavedOptions& saved, std::string_view optionsPath);

}  // namespace simulator
