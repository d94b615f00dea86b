// The batched whole-file writer and the POSIX host's own features: a symbolic link of a
// target's name, a folder reached through itself rather than its name, and the permission
// bits of a replaced file.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../batch_runs.h"
#include "platform/fault_seam.h"
#include "platform/files.h"
#include "platform/new_file_batch.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using batch_runs::expectEveryFailingStepLeavesEachFileOldOrNew;
using batch_runs::writeBatch;
using testing_support::readFile;
using testing_support::writeFile;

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

// The batch reaches its folder through the folder itself, not its name: a folder renamed while
// the batch writes there gets the batch's files, and a new folder of the old name none.
TEST(PlatformNewFileBatch, AFolderRenamedWhileTheBatchWritesGetsItsFiles) {
    const testing_support::TempFolder temp;
    fs::create_directory(temp / "cars");
    {
        platform::NewFileBatch batch("cars");
        const auto index = batch.create("member", platform::FileMode::Binary);
        ASSERT_TRUE(index && batch.file(*index).write("new") && batch.finish(*index) &&
                    batch.flush());
        fs::rename(temp / "cars", temp / "moved");
        fs::create_directory(temp / "cars");
        ASSERT_TRUE(batch.putInPlace(*index));
    }
    EXPECT_EQ(readFile(temp / "moved/member"), "new");
    EXPECT_TRUE(fs::is_empty(temp / "cars"));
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

}  // namespace
