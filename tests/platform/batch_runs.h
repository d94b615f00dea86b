#pragma once
// Runs of the batched whole-file writer shared by its tests on every host: a plan of files
// written in one batch, and the same run with a failure at each of its file calls.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fault_seam.h"

namespace batch_runs {

// The names in a folder, in byte order.
std::vector<std::string> entriesOf(const std::filesystem::path& folder);

struct Planned {
    std::string name;
    std::string bytes;
};

// Writes each file of the plan in one batch in the current folder and puts them in place in
// plan order; false when any step failed (what was written up to it is put in place, as the
// unpack does).
bool writeBatch(const std::vector<Planned>& plan);

// With a failure at each file call of writing a, b and c in `folder` (the current folder),
// every target is old or new and no temporary file stays; a run that reports success left
// every file new. `prepare` makes the old files before each run; each of `kinds` must be
// among the calls.
void expectEveryFailingStepLeavesEachFileOldOrNew(const std::filesystem::path& folder,
                                                  const std::vector<platform::FileCall>& kinds,
                                                  const std::function<void()>& prepare);

}  // namespace batch_runs
