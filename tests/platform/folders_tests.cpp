/*
 * Checks moving the process's current folder by DOS-style text, and saving and restoring it. The
 * fixture builds Season/Races in mixed case inside a scratch folder that is already current when a
 * test body starts. Tests pass text in another case or with backslashes and compare
 * currentFolder() with the spelling on disk, so a lookup that merely echoed its input would fail.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/text.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

// A host path as DOS text: backslashes, and a drive (on POSIX, where the path has none, any
// drive: it names nothing there).
std::string dosForm(std::string text) {
    // For example, /tmp/x becomes C:\tmp\x, while text that already has a root name keeps its own
    // drive.
    std::replace(text.begin(), text.end(), '/', '\\');
    return fs::path(text).has_root_name() ? text : "C:" + text;
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        // Only ASCII letters change; other bytes pass through.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

class PlatformFolders : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(temp / "Season" / "Races"); }
    TempFolder temp;
};

TEST_F(PlatformFolders, CurrentFolderIsTheHostsPath) {
    EXPECT_EQ(platform::currentFolder(), temp.path().string());
}

TEST_F(PlatformFolders, SetCurrentFolderResolvesDosText) {
    ASSERT_TRUE(platform::setCurrentFolder("season\\races"));
    EXPECT_EQ(platform::currentFolder(), (temp / "Season" / "Races").string());
    ASSERT_TRUE(platform::setCurrentFolder(".."));
    EXPECT_EQ(platform::currentFolder(), (temp / "Season").string());
    // An absolute, lower-cased path must lead back up from Season to the scratch folder in its
    // real spelling.
    ASSERT_TRUE(platform::setCurrentFolder(dosForm(platform::lowerCase(temp.path().string()))));
    EXPECT_EQ(platform::currentFolder(), temp.path().string());
}

TEST_F(PlatformFolders, SetCurrentFolderFailsAndStaysForMissingFolders) {
    EXPECT_FALSE(platform::setCurrentFolder("nowhere"));
    EXPECT_FALSE(platform::setCurrentFolder(""));
    // Choosing a drive is no move either: the folder checked below is still the starting one.
    platform::setCurrentDrive(3);
    EXPECT_EQ(platform::currentFolder(), temp.path().string());
}

TEST_F(PlatformFolders, RememberAndRestoreReturnToTheFolder) {
    ASSERT_TRUE(platform::setCurrentFolder("season"));
    std::string saved;
    platform::rememberFolder(saved);
    // The saved text is lower case, so the restore below has to match it to the real names again.
    EXPECT_EQ(saved, platform::lowerCase((temp / "Season").string()));

    ASSERT_TRUE(platform::setCurrentFolder("races"));
    platform::restoreFolder(saved);
    EXPECT_EQ(platform::currentFolder(), (temp / "Season").string());
}

TEST_F(PlatformFolders, RestoreFolderFindsTheFolderFromAnyCaseOfItsText) {
    const std::string folder = upperCase(dosForm((temp / "Season" / "Races").string()));
    platform::restoreFolder(folder);
    EXPECT_EQ(platform::currentFolder(), (temp / "Season" / "Races").string());
}

TEST_F(PlatformFolders, RestoreFolderOfAMissingFolderChangesNothing) {
    platform::restoreFolder("Q:\\NoSuch\\Folder");
    platform::restoreFolder("");
    EXPECT_EQ(platform::currentFolder(), temp.path().string());
}

}  // namespace
