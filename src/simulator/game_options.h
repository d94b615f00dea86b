#pragma once
// The simulator's options file gameopts.cfg: the first 157 bytes are patched with the current
// race's settings before a run and put back after it. The block's layout is in
// formats/simulator_setup.h.
#include <string>
#include <string_view>

#include "formats/simulator_setup.h"
#include "platform/file_status.h"
#include "records/season.h"
#include "store/transaction.h"

namespace simulator {

// The options block as a patch found it, for the restore after the run.
struct SavedOptions {
    formats::OptionsBlock block{};
    bool found = false;   // the patch read the block: the restore puts it back
    bool failed = false;  // the file could not be opened or read (nothing written)
    int error = 0;        // the host's error code of that failure
};

// Writes the race's values into a block; every other byte keeps its value.
void applyRaceOptions(formats::OptionsBlock& block, const korvant::RaceEntry& race);

// The file's bytes with `block` as its first 157 bytes (a shorter file grows to 157).
std::string withOptionsBlock(std::string bytes, const formats::OptionsBlock& block);

// Reads the file (opened for reading and writing, as the patch needs it) and adds it to
// `change` with the race's values in its block; returns the block as read (zero bytes where
// the file is shorter). A file that is not there is neither read nor written, and the result
// says it was not found. One that cannot be opened for another reason (denied, read-only) or
// read is not written either; the result says it failed, with the reason.
SavedOptions patchGameOptions(store::Transaction& change, std::string_view optionsPath,
                              const korvant::RaceEntry& race);

// Adds the file as it is now with the saved block put back to `change`, only when the patch
// read the block and the file is still there. A failure, with its reason, when the file cannot
// be read.
platform::FileStatus restoreGameOptions(store::Transaction& change, const SavedOptions& saved,
                                        std::string_view optionsPath);

}  // namespace simulator
