#pragma once
// Running an operation with a failure at every step: the platform's file calls of one run are
// counted, then the run is repeated once for each of them with that call failing. Snapshots
// of a folder tell whether each file is still the old one or already the new one.
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fault_seam.h"

namespace testing_support {

struct FaultStep {
    platform::FileCall kind;
    long failAt;  // the 1-based call of that kind that fails
};
void PrintTo(const FaultStep& step, std::ostream* os);
std::string describe(const FaultStep& step);

// Every kind of file call the seam can fail.
std::vector<platform::FileCall> everyFileCall();

// Runs `run` once with every file call counted; one step for each call of the given kinds it
// made (every kind when none are given).
std::vector<FaultStep> faultSteps(const std::function<void()>& run,
                                  const std::vector<platform::FileCall>& kinds);
std::vector<FaultStep> faultSteps(const std::function<void()>& run);

// Runs `run` with the step's call failing; true when the failure was injected.
bool runWithFault(const FaultStep& step, const std::function<void()>& run);

// A file as a snapshot holds it.
struct FileState {
    std::string bytes;
    bool readOnly = false;
    bool operator==(const FileState&) const = default;
};
// Every regular file below a folder, by path relative to it ("cars/drivers2.txt").
using FolderSnapshot = std::map<std::string, FileState>;
FolderSnapshot snapshotFolder(const std::filesystem::path& folder);

// Makes the regular files below a folder those of the snapshot again (others removed).
void restoreSnapshot(const std::filesystem::path& folder, const FolderSnapshot& snapshot);

// Files of `now` that are neither as in `before` nor as in `after` (a missing file counts
// as a state), and files that are in neither (a temporary left behind), one line each.
// Empty when every file is old or new.
std::string filesNeitherOldNorNew(const FolderSnapshot& before, const FolderSnapshot& after,
                                  const FolderSnapshot& now);

}  // namespace testing_support
