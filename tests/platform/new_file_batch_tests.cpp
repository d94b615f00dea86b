// The batched whole-file writer: many files of one folder written under temporary names and
// put in place together, each target old or new whatever fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fault_seam.h"
#include "platform/files.h"
#include "platform/new_file_batch.h"
#include "support/fault_sweep.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Planned {
    std::string name;
    std::string bytes;
};

// Writes each file of the plan in one batch and puts them in place in plan order; false when
// any step failed (what was written up to it is put in place, as the unpack does).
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
        if (!batch.file(*index).write(file.bytes) || !batch.finish(*index)) {
            batch.discard(*index);
            ok = false;
            continue;
        }
        written.push_back(*index);
    }
    if (!batch.flush()) {
        return false;
    }
    for (std::size_t index : written) {
        ok = batch.putInPlace(index) && ok;
    }
    return ok;
}

TEST(PlatformNewFileBatch, ReplacesAndCreatesFilesAsDosNamesThem) {
    testing_support::TempFolder folder;
    writeFile(folder / "A.BIN", "old a");
    writeFile(folder / "locked", "old locked");
    testing_support::makeReadOnly(folder / "locked");

    platform::NewFileBatch batch;
    const auto a = batch.create("a.bin", platform::FileMode::Binary);  // the file "A.BIN"
    const auto first = batch.create("new.bin", platform::FileMode::Text);
    const auto second = batch.create("NEW.BIN", platform::FileMode::Binary);  // the same file
    EXPECT_FALSE(batch.create("locked", platform::FileMode::Binary)) << "read-only";
    EXPECT_FALSE(batch.create("sub/x", platform::FileMode::Binary)) << "not a plain name";
    ASSERT_TRUE(a && first && second);
    ASSERT_TRUE(batch.file(*a).write("new a"));
    ASSERT_TRUE(batch.file(*first).write("one\n"));
    ASSERT_TRUE(batch.file(*second).write("two"));
    for (std::size_t index : {*a, *first, *second}) {
        ASSERT_TRUE(batch.finish(index));
    }
    EXPECT_EQ(readFile(folder / "A.BIN"), "old a") << "nothing in place before the flush";
    EXPECT_FALSE(batch.putInPlace(*a)) << "no rename before the data is on the disk";

    // putInPlace dropped "a": write it again, then the flush, then the renames.
    const auto again = batch.create("a.bin", platform::FileMode::Binary);
    ASSERT_TRUE(again && batch.file(*again).write("new a") && batch.finish(*again));
    ASSERT_TRUE(batch.flush());
    EXPECT_TRUE(batch.putInPlace(*again));
    EXPECT_TRUE(batch.putInPlace(*first));
    EXPECT_TRUE(batch.putInPlace(*second));
    batch.syncFolder();

    EXPECT_EQ(readFile(folder / "A.BIN"), "new a");
    EXPECT_EQ(readFile(folder / "new.bin"), "two") << "the later file of a name wins";
    EXPECT_EQ(readFile(folder / "locked"), "old locked");
    EXPECT_EQ(entriesOf(folder.path()), (std::vector<std::string>{"A.BIN", "locked", "new.bin"}));
}

TEST(PlatformNewFileBatch, ABatchDroppedBeforeItsRenamesLeavesEveryTarget) {
    testing_support::TempFolder folder;
    writeFile(folder / "a", "old");
    {
        platform::NewFileBatch batch;
        const auto finished = batch.create("a", platform::FileMode::Binary);
        const auto open = batch.create("b", platform::FileMode::Binary);
        ASSERT_TRUE(finished && open);
        ASSERT_TRUE(batch.file(*finished).write("new") && batch.finish(*finished));
        ASSERT_TRUE(batch.file(*open).write("half"));
        ASSERT_TRUE(batch.flush());
    }
    EXPECT_EQ(readFile(folder / "a"), "old");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"a"});
}

TEST(PlatformNewFileBatch, ALinkIsReplacedNotWrittenThrough) {
    testing_support::TempFolder outside;
    writeFile(outside / "victim", "keep");
    testing_support::TempFolder folder;
    fs::create_symlink(outside / "victim", folder / "member");
    ASSERT_TRUE(writeBatch({{"member", "new"}}));
    EXPECT_EQ(readFile(outside / "victim"), "keep");
    EXPECT_FALSE(fs::is_symlink(folder / "member"));
    EXPECT_EQ(readFile(folder / "member"), "new");
}

// With a failure at each file call, every target is old or new and no temporary file stays;
// a run that reports success left every file new.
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
        if (step.kind == platform::FileCall::Sync) {
            EXPECT_NE(now, after) << "a file put in place before its data was on the disk";
        }
    }
}

TEST(PlatformNewFileBatch, EveryFailingStepLeavesEachFileOldOrNew) {
    testing_support::TempFolder folder;
    // Creates, writes, closes, the flush of the replaced files' data, renames.
    expectEveryFailingStepLeavesEachFileOldOrNew(
        folder.path(),
        {platform::FileCall::Open, platform::FileCall::Write, platform::FileCall::Close,
         platform::FileCall::Sync, platform::FileCall::Rename},
        [&] {
            writeFile(folder / "a", "old a");
            writeFile(folder / "b", "old b");
        });
}

// The permission bits of a replaced file are kept, and giving them is one more step that may
// fail.
TEST(PlatformNewFileBatch, AReplacedFileKeepsItsPermissionBits) {
    testing_support::TempFolder folder;
    writeFile(folder / "kept", "old");
    fs::permissions(folder / "kept", fs::perms(0640));
    ASSERT_TRUE(writeBatch({{"kept", "new"}}));
    EXPECT_EQ(readFile(folder / "kept"), "new");
    EXPECT_EQ(fs::status(folder / "kept").permissions() & fs::perms::all, fs::perms(0640));

    expectEveryFailingStepLeavesEachFileOldOrNew(folder.path(), {platform::FileCall::Attributes},
                                                 [&] {
                                                     fs::remove(folder / "kept");
                                                     writeFile(folder / "a", "old a");
                                                     writeFile(folder / "b", "old b");
                                                     fs::permissions(folder / "b", fs::perms(0600));
                                                 });
}

// The hidden and system attributes of a replaced file are kept (archive as on every file newly
// written), and giving them is one more step that may fail.
TEST(PlatformNewFileBatch, AReplacedFileKeepsItsHiddenAndSystemAttributes) {
    testing_support::TempFolder folder;
    constexpr unsigned hiddenSystem = platform::attrHidden | platform::attrSystem;
    writeFile(folder / "kept", "old");
    ASSERT_TRUE(platform::setAttributes("kept", hiddenSystem));
    ASSERT_TRUE(writeBatch({{"kept", "new"}}));
    EXPECT_EQ(readFile(folder / "kept"), "new");
    EXPECT_EQ(platform::getAttributes("kept"), hiddenSystem | platform::attrArchive);

    expectEveryFailingStepLeavesEachFileOldOrNew(
        folder.path(), {platform::FileCall::Attributes}, [&] {
            platform::setAttributes("kept", 0);
            fs::remove(folder / "kept");
            writeFile(folder / "a", "old a");
            writeFile(folder / "b", "old b");
            platform::setAttributes("b", platform::attrHidden);
        });
}

TEST(PlatformNewFileBatch, NewFilesReplacingNothingWaitForNoDisk) {
    testing_support::TempFolder folder;
    const platform::FaultInjection counting(platform::FileCall::Open, 0);
    ASSERT_TRUE(writeBatch({{"x", "1"}, {"y", "2"}}));
    EXPECT_EQ(counting.count(platform::FileCall::Sync), 0);
    EXPECT_EQ(readFile(folder / "x"), "1");
    EXPECT_EQ(readFile(folder / "y"), "2");
}

}  // namespace
