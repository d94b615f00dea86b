// The permission bits of files a transaction replaces: a player's own bits survive the change.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "store/transaction.h"
#include "testkit/scratch_folder.h"

namespace {

mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(TransactionModes, AReplacedFileKeepsItsBitsAndANewFileGetsANewFilesBits) {
    testing_support::ScratchFolder root{"store-modes"};
    const std::filesystem::path kept = root.path() / "korvant.pts";
    const std::filesystem::path made = root.path() / "01race.stn";
    const std::filesystem::path shown = root.path() / "shown.txt";
    testing_support::writeFile(kept, "old database\n");
    testing_support::writeFile(shown, "old\n");
    ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);
    ASSERT_EQ(::chmod(shown.c_str(), 0664), 0);

    store::Transaction change(root.path().string(), "scoring of race 1");
    change.write(kept.string(), "new database\n", platform::FileMode::Binary);
    change.write(shown.string(), "new\n", platform::FileMode::Binary);
    change.write(made.string(), "report\n", platform::FileMode::Binary);
    const store::CommitResult result = change.commit();
    ASSERT_TRUE(result.ok()) << result.status.reason() << " " << result.failedPath;

    EXPECT_EQ(testing_support::readFile(kept), "new database\n");
    EXPECT_EQ(modeOf(kept), 0600u);
    EXPECT_EQ(modeOf(shown), 0664u);
    // A file the change creates has the bits any new file gets under the process's umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(made), 0666u & ~mask);
}

}  // namespace
