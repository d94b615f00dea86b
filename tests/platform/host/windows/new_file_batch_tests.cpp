// The batched whole-file writer and Windows' own features: a reparse point of a target's name,
// the folder held while the batch writes there, and the hidden and system attributes of a
// replaced file.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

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

DWORD hostAttributes(const fs::path& path) {
    return ::GetFileAttributesW(path.wstring().c_str());
}

TEST(PlatformNewFileBatch, AReparsePointIsReplacedNotWrittenThrough) {
    const testing_support::TempFolder outside;
    writeFile(outside / "victim", "keep");
    const testing_support::TempFolder folder;
    const fs::path link = folder / "member";
    const bool made =
        ::CreateSymbolicLinkW(link.wstring().c_str(), (outside / "victim").wstring().c_str(),
                              SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    const DWORD attributes = hostAttributes(link);
    if (!made || attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        // Wine 8 answers CreateSymbolicLinkW without making a link; Windows without developer
        // mode refuses it.
        GTEST_SKIP() << "this host makes no symbolic link here";
    }
    ASSERT_TRUE(writeBatch({{"member", "new"}}));
    EXPECT_EQ(readFile(outside / "victim"), "keep");
    EXPECT_EQ(hostAttributes(link) & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << "the name replaced";
    EXPECT_EQ(readFile(link), "new");
}

// The batch holds its folder, which Windows then refuses to rename; where the host renames it
// all the same (Wine does), a new folder of the old name never gets the batch's files: the
// file is not put in place, and the failure is told.
TEST(PlatformNewFileBatch, AFolderRenamedWhileTheBatchWritesGetsNoOtherFolderItsFiles) {
    const testing_support::TempFolder temp;
    fs::create_directory(temp / "cars");
    bool renamed = false;
    {
        platform::NewFileBatch batch("cars");
        const auto index = batch.create("member", platform::FileMode::Binary);
        ASSERT_TRUE(index && batch.file(*index).write("new") && batch.finish(*index) &&
                    batch.flush());
        std::error_code refused;
        fs::rename(temp / "cars", temp / "moved", refused);
        renamed = !refused;
        if (renamed) {
            fs::create_directory(temp / "cars");
        }
        EXPECT_EQ(batch.putInPlace(*index), !renamed);
    }
    if (renamed) {
        EXPECT_TRUE(fs::is_empty(temp / "cars"));
        EXPECT_FALSE(fs::exists(temp / "moved/member"));
    } else {
        EXPECT_EQ(readFile(temp / "cars/member"), "new");
    }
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

}  // namespace
