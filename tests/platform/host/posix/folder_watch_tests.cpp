// The change watch of the POSIX host's folder listings (inotify): none while listings are kept
// from the program's own changes (a short run such as m-forge's), where a child process drops
// them instead; back afterwards, following changes by any other program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <string>

#include "platform/folder_listings.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::writeFile;

// True when the process holds a change-notification descriptor (inotify).
bool holdsChangeWatch() {
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target.string().find("inotify") != std::string::npos) {
            return true;
        }
    }
    return false;
}

class PlatformFolderWatch : public ::testing::Test {
protected:
    void SetUp() override {
        platform::host::forgetFolderListings();
        fs::create_directory(temp / "Cars");
        writeFile(temp / "Cars/Keep.Txt", "keep");
    }
    void TearDown() override { platform::host::forgetFolderListings(); }
    testing_support::TempFolder temp;
};

TEST_F(PlatformFolderWatch, NoWatchForOwnChangesAChildDropsTheListingsAndTheWatchComesBack) {
    {
        const platform::OwnChangesOnly ownChanges;
        EXPECT_EQ(platform::hostPath("cars\\report.txt"), "Cars/report.txt");
        EXPECT_FALSE(holdsChangeWatch());
        ASSERT_EQ(platform::host::runChild("/bin/sh", {"sh", "-c", ": > Cars/REPORT.TXT"}), 0);
        EXPECT_EQ(platform::hostPath("cars\\report.txt"), "Cars/REPORT.TXT");
    }
    // Watched again: a change by another program, which runs no child of ours, is seen.
    EXPECT_EQ(platform::hostPath("cars\\other.txt"), "Cars/other.txt");
    EXPECT_TRUE(holdsChangeWatch());
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::FILE* f = std::fopen("Cars/OTHER.TXT", "w");
        ::_exit(f != nullptr && std::fclose(f) == 0 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(platform::hostPath("cars\\other.txt"), "Cars/OTHER.TXT");
}

}  // namespace
