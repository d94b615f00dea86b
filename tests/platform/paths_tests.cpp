#include "platform/paths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/files.h"
#include "platform/folder_listings.h"
#include "platform/text.h"
#include "testkit/scratch_folder.h"

namespace {

using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

std::string withBackslashes(std::string text) {
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

TEST(PlatformPaths, AfterLastBackslashTakesEitherSeparator) {
    struct Case {
        const char* text;
        std::size_t expected;
    };
    const Case cases[] = {
        {"c:\\indycar\\indy.exe", 11},
        {"/home/ann/indy.exe", 10},
        {"a\\b/c", 4},
        {"cars\\wvydh78\\", 13},
        {"indy.exe", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::afterLastBackslash(c.text), c.expected) << c.text;
    }
}

class PlatformHostPath : public ::testing::Test {
protected:
    void SetUp() override { writeFile(temp / "Games/IC2/INDY.EXE", "sim"); }
    TempFolder temp;
};

TEST_F(PlatformHostPath, FindsMixedCaseNamesFromLowerCasedText) {
    const std::string real = (temp / "Games/IC2/INDY.EXE").string();
    EXPECT_EQ(platform::hostPath(platform::lowerCase(real)), real);
    EXPECT_EQ(platform::hostPath(withBackslashes(platform::lowerCase(real))), real);
    EXPECT_EQ(platform::hostPath("c:" + withBackslashes(platform::lowerCase(real))), real);
    EXPECT_EQ(platform::hostPath(real), real);
}

TEST_F(PlatformHostPath, RelativeTextStaysRelative) {
    EXPECT_EQ(platform::hostPath("games\\ic2\\indy.exe"), "Games/IC2/INDY.EXE");
    EXPECT_EQ(platform::hostPath("games/IC2\\indy.exe"), "Games/IC2/INDY.EXE");
    EXPECT_EQ(platform::hostPath("C:games\\ic2\\indy.exe"), "Games/IC2/INDY.EXE");
    EXPECT_EQ(platform::hostPath(".\\games\\ic2\\"), "./Games/IC2/");
    EXPECT_EQ(platform::hostPath("games\\ic2\\..\\ic2\\indy.exe"), "Games/IC2/../IC2/INDY.EXE");
    EXPECT_EQ(platform::hostPath("games\\\\ic2"), "Games/IC2");
}

TEST_F(PlatformHostPath, UnmatchedComponentsKeepTheirSpelling) {
    EXPECT_EQ(platform::hostPath("games\\ic2\\New.Txt"), "Games/IC2/New.Txt");
    EXPECT_EQ(platform::hostPath("NoSuch\\games\\x"), "NoSuch/games/x");
    EXPECT_EQ(platform::hostPath("\\NoSuch-Korvant\\Dir\\"), "/NoSuch-Korvant/Dir/");
    EXPECT_EQ(platform::hostPath("\\"), "/");
    EXPECT_EQ(platform::hostPath(""), "");
    EXPECT_EQ(platform::hostPath("c:"), ".");
}

TEST_F(PlatformHostPath, ExactSpellingWinsAndTiesAreDeterministic) {
    writeFile(temp / "data.txt", "lower");
    writeFile(temp / "DATA.TXT", "upper");
    EXPECT_EQ(platform::hostPath("data.txt"), "data.txt");
    EXPECT_EQ(platform::hostPath("DATA.TXT"), "DATA.TXT");
    // Neither spelling given: the smallest in byte order.
    EXPECT_EQ(platform::hostPath("Data.txt"), "DATA.TXT");
    EXPECT_EQ(platform::hostPath("Data.txt"), "DATA.TXT");
}

// Runs `change` in a child process, as another program changing the folder would.
void inAnotherProcess(const std::function<void()>& change) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        change();
        ::_exit(0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class PlatformFolderChanges : public ::testing::Test {
protected:
    void SetUp() override {
        platform::host::forgetFolderListings();
        std::filesystem::create_directory(temp / "Cars");
        writeFile(temp / "Cars/Keep.Txt", "keep");
    }
    void TearDown() override { platform::host::forgetFolderListings(); }
    TempFolder temp;
};

TEST_F(PlatformFolderChanges, EntriesMadeOrRemovedByAnotherProgramAreSeenAtOnce) {
    // Each lookup follows the other program's change without any pause between them.
    EXPECT_EQ(platform::hostPath("cars\\report.txt"), "Cars/report.txt");
    inAnotherProcess([] {
        std::FILE* f = std::fopen("Cars/REPORT.TXT", "w");
        std::fclose(f);
    });
    EXPECT_EQ(platform::hostPath("cars\\report.txt"), "Cars/REPORT.TXT");
    inAnotherProcess([] { std::rename("Cars/REPORT.TXT", "Cars/Report.Txt"); });
    EXPECT_EQ(platform::hostPath("cars\\report.txt"), "Cars/Report.Txt");
    inAnotherProcess([] { std::remove("Cars/Report.Txt"); });
    EXPECT_EQ(platform::hostPath("cars\\report.txt"), "Cars/report.txt");
    EXPECT_EQ(platform::hostPath("cars\\keep.txt"), "Cars/Keep.Txt");
}

TEST_F(PlatformFolderChanges, FolderReplacedByAnotherProgramIsReadAfresh) {
    EXPECT_EQ(platform::hostPath("cars\\keep.txt"), "Cars/Keep.Txt");
    inAnotherProcess([] {
        std::filesystem::remove_all("Cars");
        std::filesystem::create_directory("Cars");
        std::FILE* f = std::fopen("Cars/KEEP.TXT", "w");
        std::fclose(f);
    });
    EXPECT_EQ(platform::hostPath("cars\\keep.txt"), "Cars/KEEP.TXT");
}

TEST_F(PlatformFolderChanges, ProgramsOwnFilesAreFoundInEveryCaseAndTakeTheGivenSpelling) {
    {
        platform::File made = platform::File::open("cars\\New.Dat", platform::OpenKind::Write,
                                                   platform::FileMode::Binary);
        ASSERT_TRUE(made.write("new"));
    }
    EXPECT_EQ(platform::hostPath("cars\\NEW.DAT"), "Cars/New.Dat");
    EXPECT_TRUE(platform::renameFile("cars\\new.dat", "cars\\Moved.Dat"));
    EXPECT_EQ(platform::hostPath("cars\\moved.dat"), "Cars/Moved.Dat");
    EXPECT_EQ(platform::hostPath("cars\\new.dat"), "Cars/new.dat");
    EXPECT_EQ(readFile(temp / "Cars/Moved.Dat"), "new");
    EXPECT_TRUE(platform::removeFile("cars\\MOVED.DAT"));
    EXPECT_EQ(platform::hostPath("cars\\moved.dat"), "Cars/moved.dat");
    EXPECT_FALSE(std::filesystem::exists(temp / "Cars/Moved.Dat"));
}

TEST_F(PlatformFolderChanges, ManyNewNamesInOneFolderReadItOnce) {
    // An unpack creates every member anew: each name is looked up, missing, then created.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "cars\\m" + std::to_string(i) + ".bin";
        platform::File made =
            platform::File::open(name, platform::OpenKind::Write, platform::FileMode::Binary);
        ASSERT_TRUE(made) << name;
    }
    // The folder itself and "cars" in the current folder: at most one read each.
    EXPECT_LE(platform::host::folderReads(), 2u);
    EXPECT_EQ(platform::hostPath("cars\\M299.BIN"), "Cars/m299.bin");
}

// Only a path that does not depend on the current folder is taken as it is.
TEST(PlatformPaths, StartsAtRootOrDrive) {
    struct Case {
        const char* path;
        bool expected;
    };
    const Case cases[] = {
        {"\\games\\indy.exe", true},
        {"/home/ann/indy.exe", true},
        {"c:\\indy.exe", true},
        {"c:indy.exe", true},
        {"sim\\indy.exe", false},
        {"sim/indy.exe", false},
        {"indy.exe", false},
        {"", false},
        {"c", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::startsAtRootOrDrive(c.path), c.expected) << c.path;
    }
}

TEST(PlatformPaths, ExtensionSwapAndJoin) {
    EXPECT_EQ(platform::withExtension("cars\\wvydh78\\drivers2.txt", ".rnd"),
              "cars\\wvydh78\\drivers2.rnd");
    EXPECT_EQ(platform::withExtension("a.b\\name", ".$$$"), "a.b\\name.$$$");
    EXPECT_EQ(platform::withExtension("x.tar.gz", ".pck"), "x.tar.pck");
    EXPECT_EQ(platform::joinPath("c:\\korvant", "korvant.pts"), "c:\\korvant\\korvant.pts");
    EXPECT_EQ(platform::joinPath("/home/ann/", "korvant.pts"), "/home/ann/korvant.pts");
    EXPECT_EQ(platform::joinPath("", "korvant.pts"), "korvant.pts");
    EXPECT_TRUE(platform::isBlank('\v'));
    EXPECT_FALSE(platform::isBlank('_'));
}

}  // namespace
