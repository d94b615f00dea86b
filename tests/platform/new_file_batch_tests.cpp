// The batched whole-file writer: many files of one folder written under temporary names and
// put in place together, each target old or new whatever fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch_runs.h"
#include "platform/fault_seam.h"
#include "platform/new_file_batch.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using batch_runs::entriesOf;
using batch_runs::expectEveryFailingStepLeavesEachFileOldOrNew;
using batch_runs::writeBatch;
using testing_support::readFile;
using testing_support::writeFile;

// Names match whatever their case: "a.bin" lands in the existing "A.BIN", and "new.bin" and
// "NEW.BIN" are one file, which keeps the spelling of its first create. A refused create gives an
// empty index and leaves the other files of the batch usable.
TEST(PlatformNewFileBatch, ReplacesAndCreatesFilesAsDosNamesThem) {
    testing_support::TempFolder folder;
    writeFile(folder / "A.BIN", "old a");
    writeFile(folder / "locked", "old locked");
    testing_support::makeReadOnly(folder / "locked");

    // The batch gets bare names, which resolve in the current folder, while the checks read
    // through `folder`: the test relies on the temporary folder being the current one.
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
    // The second try is written before the one flush, so that this flush covers the data of all
    // three files.
    ASSERT_TRUE(again && batch.file(*again).write("new a") && batch.finish(*again));
    ASSERT_TRUE(batch.flush());
    EXPECT_TRUE(batch.putInPlace(*again));
    // Both go to "new.bin", so the order of these two calls decides: "one\n" goes first, then
    // "two" takes the name.
    EXPECT_TRUE(batch.putInPlace(*first));
    EXPECT_TRUE(batch.putInPlace(*second));
    batch.syncFolder();

    EXPECT_EQ(readFile(folder / "A.BIN"), "new a");
    EXPECT_EQ(readFile(folder / "new.bin"), "two") << "the later file of a name wins";
    EXPECT_EQ(readFile(folder / "locked"), "old locked");
    // The whole list is compared, so a leftover temporary or a second spelling such as "NEW.BIN"
    // fails here.
    EXPECT_EQ(entriesOf(folder.path()), (std::vector<std::string>{"A.BIN", "locked", "new.bin"}));
}

TEST(PlatformNewFileBatch, ABatchDroppedBeforeItsRenamesLeavesEveryTarget) {
    testing_support::TempFolder folder;
    writeFile(folder / "a", "old");
    {
        // The scope ends the batch with "a" finished and flushed but "b" still open, so its
        // destructor meets a file in either state.
        platform::NewFileBatch batch;
        const auto finished = batch.create("a", platform::FileMode::Binary);
        const auto open = batch.create("b", platform::FileMode::Binary);
        ASSERT_TRUE(finished && open);
        ASSERT_TRUE(batch.file(*finished).write("new") && batch.finish(*finished));
        ASSERT_TRUE(batch.file(*open).write("half"));
        ASSERT_TRUE(batch.flush());
    }
    EXPECT_EQ(readFile(folder / "a"), "old");
    // "b" had no old file, so after the drop neither its name nor a temporary may remain.
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"a"});
}

TEST(PlatformNewFileBatch, EveryFailingStepLeavesEachFileOldOrNew) {
    testing_support::TempFolder folder;
    // Creates, writes, closes, the flush of the replaced files' data, renames.
    expectEveryFailingStepLeavesEachFileOldOrNew(
        folder.path(),
        {platform::FileCall::Open, platform::FileCall::Write, platform::FileCall::Close,
         platform::FileCall::Sync, platform::FileCall::Rename},
        [&] {
            // Lays both old contents anew at each call, so new bytes from an earlier run can't
            // stand in for old ones.
            writeFile(folder / "a", "old a");
            writeFile(folder / "b", "old b");
        });
}

TEST(PlatformNewFileBatch, NewFilesReplacingNothingWaitForNoDisk) {
    testing_support::TempFolder folder;
    // Ordinal 0 makes no call fail and leaves a plain counter. It counts the other kinds of call
    // too: made with Open, it is asked about Sync.
    const platform::FaultInjection counting(platform::FileCall::Open, 0);
    ASSERT_TRUE(writeBatch({{"x", "1"}, {"y", "2"}}));
    EXPECT_EQ(counting.count(platform::FileCall::Sync), 0);
    EXPECT_EQ(readFile(folder / "x"), "1");
    EXPECT_EQ(readFile(folder / "y"), "2");
}

}  // namespace
