// Folder listings kept from the program's own changes (a short run such as m-forge's): no
// change watch, yet every lookup answers as a fresh read of the folder would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/folder_listings.h"
#include "platform/folders.h"
#include "platform/new_file_batch.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::writeFile;

// True when the process holds a change-notification descriptor (inotify).
bool holdsChangeWatch() {
    // On Linux each open descriptor is a link here, and the link text of an inotify descriptor
    // contains "inotify". A link that can't be read is skipped instead of throwing.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target.string().find("inotify") != std::string::npos) {
            return true;
        }
    }
    return false;
}

class PlatformOwnChanges : public ::testing::Test {
protected:
    void SetUp() override {
        // The listings belong to the process and outlive a test, so they are dropped on both sides
        // of each one.
        platform::host::forgetFolderListings();
        fs::create_directory(temp / "Cars");
        writeFile(temp / "Cars/Keep.Txt", "keep");
    }
    void TearDown() override { platform::host::forgetFolderListings(); }
    // As a member it is made before SetUp and removed after TearDown, so the listings are
    // forgotten while the folder still exists.
    testing_support::TempFolder temp;
};

TEST_F(PlatformOwnChanges, OwnCreatesRenamesAndDeletesAreSeenWithoutAWatch) {
    const platform::OwnChangesOnly ownChanges;
    // This first lookup reads the current folder and Cars; the later ones must be answered from
    // those two listings as the program's own calls update them.
    EXPECT_EQ(platform::hostPath("cars\\keep.txt"), "Cars/Keep.Txt");
    {
        platform::File made = platform::File::open("cars\\New.Dat", platform::OpenKind::Write,
                                                   platform::FileMode::Binary);
        ASSERT_TRUE(made.write("new"));
    }
    EXPECT_EQ(platform::hostPath("cars\\NEW.DAT"), "Cars/New.Dat");
    ASSERT_TRUE(platform::renameFile("cars\\new.dat", "cars\\Moved.Dat"));
    EXPECT_EQ(platform::hostPath("cars\\moved.dat"), "Cars/Moved.Dat");
    // A name that isn't there comes back as asked, below the folder's real spelling. A stale
    // listing would still answer "Cars/New.Dat", so the lower case proves that the old name is
    // gone.
    EXPECT_EQ(platform::hostPath("cars\\new.dat"), "Cars/new.dat");
    ASSERT_TRUE(platform::writeWholeFile("cars\\Whole.Txt", "w", platform::FileMode::Binary));
    EXPECT_EQ(platform::hostPath("cars\\WHOLE.TXT"), "Cars/Whole.Txt");
    ASSERT_TRUE(platform::replaceFile("cars\\whole.txt", "cars\\Other.Txt"));
    EXPECT_EQ(platform::hostPath("cars\\other.txt"), "Cars/Other.Txt");
    EXPECT_EQ(platform::hostPath("cars\\whole.txt"), "Cars/whole.txt");
    ASSERT_TRUE(platform::removeFile("cars\\MOVED.DAT"));
    EXPECT_EQ(platform::hostPath("cars\\moved.dat"), "Cars/moved.dat");
    EXPECT_FALSE(holdsChangeWatch());
    EXPECT_LE(platform::host::folderReads(), 2u) << "the current folder and Cars, once each";
}

TEST_F(PlatformOwnChanges, FilesOfABatchAreSeenOnceInPlace) {
    const platform::OwnChangesOnly ownChanges;
    ASSERT_TRUE(platform::setCurrentFolder("cars"));
    EXPECT_EQ(platform::hostPath("keep.txt"), "Keep.Txt");
    {
        platform::NewFileBatch batch;
        const auto index = batch.create("Member.Pcx", platform::FileMode::Binary);
        ASSERT_TRUE(index && batch.finish(*index) && batch.flush());
        // The data is finished and flushed but the rename is still to come, so the lookup echoes
        // the asked spelling instead of "Member.Pcx".
        EXPECT_EQ(platform::hostPath("member.pcx"), "member.pcx") << "not in place yet";
        ASSERT_TRUE(batch.putInPlace(*index));
    }
    EXPECT_EQ(platform::hostPath("MEMBER.PCX"), "Member.Pcx");
    // Goes back to the folder the fixture started in before it is torn down.
    ASSERT_TRUE(platform::setCurrentFolder(temp.path().string()));
}

TEST_F(PlatformOwnChanges, AChildProcessDropsTheListingsAndTheWatchComesBackAfter) {
    {
        const platform::OwnChangesOnly ownChanges;
        // Gets Cars listed while the file is missing; if the listing outlived the child below, the
        // second lookup would repeat this answer.
        EXPECT_EQ(platform::hostPath("cars\\report.txt"), "Cars/report.txt");
        ASSERT_EQ(platform::host::runChild("/bin/sh", {"sh", "-c", ": > Cars/REPORT.TXT"}), 0);
        EXPECT_EQ(platform::hostPath("cars\\report.txt"), "Cars/REPORT.TXT");
    }
    // Watched again: a change by another program, which runs no child of ours, is seen.
    EXPECT_EQ(platform::hostPath("cars\\other.txt"), "Cars/other.txt");
    EXPECT_TRUE(holdsChangeWatch());
    // Empties the stdio buffers first, so that the child doesn't start with a copy of output still
    // waiting to be written.
    std::fflush(nullptr);
    // A bare fork instead of runChild, which would drop the listings: only the watch can reveal
    // this change.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child leaves through _exit, so the copied test program runs no destructors or exit
        // handlers.
        std::FILE* f = std::fopen("Cars/OTHER.TXT", "w");
        ::_exit(f != nullptr && std::fclose(f) == 0 ? 0 : 1);
    }
    int status = -1;
    // Waiting first makes sure that the file exists before the lookup.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(platform::hostPath("cars\\other.txt"), "Cars/OTHER.TXT");
}

}  // namespace
