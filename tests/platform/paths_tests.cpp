#include "platform/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/text.h"
#include "testkit/scratch_folder.h"

namespace {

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
