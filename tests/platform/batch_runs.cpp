/*
 * Writes a plan of files through one batch, then repeats that run with a failure at each file call
 * it makes. An undisturbed run supplies the old and new folder snapshots and a recording run lists
 * the calls; before each faulty run the folder is put back, and its outcome is compared with both
 * snapshots.
 */
#include "batch_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/new_file_batch.h"
#include "support/fault_sweep.h"

namespace batch_runs {

namespace fs = std::filesystem;

std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool writeBatch(const std::vector<Planned>& plan) {
    platform::NewFileBatch batch;
    std::vector<std::size_t> written;
    bool ok = true;
    for (const Planned& file : plan) {
        const std::optional<std::size_t> index =
            batch.create(file.name, platform::FileMode::Binary);
        if (!index) {
            ok = false;
            continue;
        }
        // A file that fails here is discarded and its index is not kept, so the second loop cannot
        // put it in place; the remaining files are still tried.
        if (!batch.file(*index).write(file.bytes) || !batch.finish(*index)) {
            batch.discard(*index);
            ok = false;
            continue;
        }
        written.push_back(*index);
    }
    // The flush covers the whole batch before the first file goes in place, so when it fails no
    // target is replaced.
    if (!batch.flush()) {
        return false;
    }
    for (std::size_t index : written) {
        // The call stands left of && so that it still runs for the remaining files after one has
        // failed.
        ok = batch.putInPlace(index) && ok;
    }
    return ok;
}

void expectEveryFailingStepLeavesEachFileOldOrNew(const fs::path& folder,
                                                  const std::vector<platform::FileCall>& kinds,
                                                  const std::function<void()>& prepare) {
    const std::vector<Planned> plan = {{"a", "new a"}, {"b", "new b"}, {"c", "new c"}};
    prepare();
    const testing_support::FolderSnapshot before = testing_support::snapshotFolder(folder);
    ASSERT_TRUE(writeBatch(plan));
    const testing_support::FolderSnapshot after = testing_support::snapshotFolder(folder);
    const auto reset = [&] {
        testing_support::restoreSnapshot(folder, before);
        prepare();
    };
    // The recording run needs the same old files as the faulty runs, or its list of calls would
    // not match theirs.
    reset();
    const auto steps = testing_support::faultSteps([&] { writeBatch(plan); });
    for (platform::FileCall kind : kinds) {
        EXPECT_TRUE(
            std::any_of(steps.begin(), steps.end(),
                        [&](const testing_support::FaultStep& s) { return s.kind == kind; }))
            << testing_support::describe({kind, 1}) << " never happens";
    }
    for (const testing_support::FaultStep& step : steps) {
        SCOPED_TRACE(testing_support::describe(step));
        reset();
        bool ok = true;
        ASSERT_TRUE(testing_support::runWithFault(step, [&] { ok = writeBatch(plan); }));
        const testing_support::FolderSnapshot now = testing_support::snapshotFolder(folder);
        EXPECT_EQ(testing_support::filesNeitherOldNorNew(before, after, now), "");
        EXPECT_FALSE(ok && now != after) << "a failure reported as success";
        // After a failed sync the folder must not equal the fully new state, whatever the run
        // reported.
        if (step.kind == platform::FileCall::Sync) {
            EXPECT_NE(now, after) << "a file put in place before its data was on the disk";
        }
    }
}

}  // namespace batch_runs
