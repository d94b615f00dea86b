/*
 * Finds the points where an operation can fail and judges the files it leaves. A counting run
 * yields the steps, and each step is then replayed with its one call failing. The folder is put
 * back from a snapshot between replays, so that each starts alike, and the files afterwards are
 * compared with snapshots of the old and the finished state. The operation must make the same
 * calls on each run, or a step may never fire.
 */
#include "support/fault_sweep.h"

#include <array>
#include <set>
#include <vector>

#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

// Indexed by the value of platform::FileCall, so the order must follow that enum. A kind added
// without a name here leaves a null pointer, which describe cannot turn into a string.
constexpr std::array<const char*, platform::fileCallKinds> kindNames = {
    "open",   "read",       "write", "sync",  "close",      "rename",
    "remove", "attributes", "stat",  "fstat", "folder sync"};

// Gives the size, not the bytes: two states of equal length read the same in a message even when
// their contents differ.
std::string stateText(const FolderSnapshot& snapshot, const std::string& path) {
    const auto found = snapshot.find(path);
    if (found == snapshot.end()) {
        return "missing";
    }
    return std::to_string(found->second.bytes.size()) + " bytes" +
           (found->second.readOnly ? ", read-only" : "");
}

}  // namespace

std::string describe(const FaultStep& step) {
    return std::string(kindNames[static_cast<std::size_t>(step.kind)]) + " call " +
           std::to_string(step.failAt) + " fails";
}

void PrintTo(const FaultStep& step, std::ostream* os) {
    *os << describe(step);
}

std::vector<platform::FileCall> everyFileCall() {
    std::vector<platform::FileCall> kinds;
    for (std::size_t k = 0; k < platform::fileCallKinds; ++k) {
        kinds.push_back(static_cast<platform::FileCall>(k));
    }
    return kinds;
}

std::vector<FaultStep> faultSteps(const std::function<void()>& run,
                                  const std::vector<platform::FileCall>& kinds) {
    std::array<long, platform::fileCallKinds> counts{};
    {
        // Calls are numbered from 1, so call 0 never comes and nothing fails; the kind named here
        // does not matter, as the counts are read for every kind.
        const platform::FaultInjection counting(platform::FileCall::Open, 0);
        run();
        for (std::size_t k = 0; k < counts.size(); ++k) {
            counts[k] = counting.count(static_cast<platform::FileCall>(k));
        }
    }
    std::vector<FaultStep> steps;
    for (const platform::FileCall kind : kinds) {
        // Two opens and one write give open 1, open 2, write 1; a kind that was never called gives
        // no step.
        for (long n = 1; n <= counts[static_cast<std::size_t>(kind)]; ++n) {
            steps.push_back({kind, n});
        }
    }
    return steps;
}

std::vector<FaultStep> faultSteps(const std::function<void()>& run) {
    return faultSteps(run, everyFileCall());
}

bool runWithFault(const FaultStep& step, const std::function<void()>& run) {
    const platform::FaultInjection fault(step.kind, step.failAt);
    run();
    return fault.fired();
}

FolderSnapshot snapshotFolder(const fs::path& folder) {
    FolderSnapshot snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            snapshot[fs::relative(entry.path(), folder).generic_string()] =
                FileState{readFile(entry.path()), isReadOnly(entry.path())};
        }
    }
    return snapshot;
}

void restoreSnapshot(const fs::path& folder, const FolderSnapshot& snapshot) {
    // Listed first and removed afterwards, because deleting entries during the walk could upset
    // the iterator.
    std::vector<fs::path> present;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) {
            present.push_back(entry.path());
        }
    }
    for (const fs::path& file : present) {
        if (fs::is_regular_file(fs::symlink_status(file))) {
            makeReadOnly(file, false);  // Windows removes no read-only file; a link is not followed
        }
        fs::remove(file);
    }
    for (const auto& [path, state] : snapshot) {
        writeFile(folder / path, state.bytes);
        // Set after the write, which a read-only file would refuse.
        makeReadOnly(folder / path, state.readOnly);
    }
}

std::string filesNeitherOldNorNew(const FolderSnapshot& before, const FolderSnapshot& after,
                                  const FolderSnapshot& now) {
    std::set<std::string> paths;
    for (const auto* snapshot : {&before, &after, &now}) {
        for (const auto& [path, state] : *snapshot) {
            paths.insert(path);
        }
    }
    std::string problems;
    for (const std::string& path : paths) {
        const auto is = now.find(path);
        const auto matches = [&](const FolderSnapshot& snapshot) {
            const auto was = snapshot.find(path);
            return was == snapshot.end() ? is == now.end()
                                         : is != now.end() && is->second == was->second;
        };
        // Each file is judged alone, so a mix of old and new files passes. A file cut to 0 bytes
        // that was 10 and should become 12 is reported as "0 bytes (old: 10 bytes, new: 12
        // bytes)"; a leftover temporary shows "missing" for both.
        if (!matches(before) && !matches(after)) {
            problems += path + ": " + stateText(now, path) + " (old: " + stateText(before, path) +
                        ", new: " + stateText(after, path) + ")\n";
        }
    }
    return problems;
}

}  // namespace testing_support
