// Host paths on a POSIX host: the DOS path text's separators and drive taken apart, and each
// component matched without regard to case against its folder's entries, as Windows matches
// names itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/paths.h"
#include "platform/text.h"
#include "testkit/scratch_folder.h"

namespace {

using testing_support::TempFolder;
using testing_support::writeFile;

std::string withBackslashes(std::string text) {
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

class PlatformHostPath : public ::testing::Test {
protected:
    void SetUp() override { writeFile(temp / "Games/IC2/INDY.EXE", "sim"); }
    TempFolder temp;
};

TEST_F(PlatformHostPath, FindsMixedCaseNamesFromLowerCasedText) {
    const std::string real = (temp / "Games/IC2/INDY.EXE").string();
    // Lower-casing covers the whole absolute path, so the scratch folder's own parents have to be
    // matched as well.
    EXPECT_EQ(platform::hostPath(platform::lowerCase(real)), real);
    EXPECT_EQ(platform::hostPath(withBackslashes(platform::lowerCase(real))), real);
    EXPECT_EQ(platform::hostPath("c:" + withBackslashes(platform::lowerCase(real))), real);
    EXPECT_EQ(platform::hostPath(real), real);
}

TEST_F(PlatformHostPath, RelativeTextStaysRelative) {
    EXPECT_EQ(platform::hostPath("games\\ic2\\indy.exe"), "Games/IC2/INDY.EXE");
    EXPECT_EQ(platform::hostPath("games/IC2\\indy.exe"), "Games/IC2/INDY.EXE");
    // A drive with no separator after it is dropped, and the rest stays relative.
    EXPECT_EQ(platform::hostPath("C:games\\ic2\\indy.exe"), "Games/IC2/INDY.EXE");
    EXPECT_EQ(platform::hostPath(".\\games\\ic2\\"), "./Games/IC2/");
    // The .. stays in the result rather than being folded away, and the ic2 after it is matched
    // again in Games.
    EXPECT_EQ(platform::hostPath("games\\ic2\\..\\ic2\\indy.exe"), "Games/IC2/../IC2/INDY.EXE");
    EXPECT_EQ(platform::hostPath("games\\\\ic2"), "Games/IC2");
}

TEST_F(PlatformHostPath, UnmatchedComponentsKeepTheirSpelling) {
    EXPECT_EQ(platform::hostPath("games\\ic2\\New.Txt"), "Games/IC2/New.Txt");
    // Once NoSuch matches nothing there is no folder to look in, so games keeps its lower case
    // although Games exists at the top.
    EXPECT_EQ(platform::hostPath("NoSuch\\games\\x"), "NoSuch/games/x");
    EXPECT_EQ(platform::hostPath("\\NoSuch-Korvant\\Dir\\"), "/NoSuch-Korvant/Dir/");
    EXPECT_EQ(platform::hostPath("\\"), "/");
    EXPECT_EQ(platform::hostPath(""), "");
    // A bare drive gives the current folder, unlike the empty text above, which stays empty.
    EXPECT_EQ(platform::hostPath("c:"), ".");
}

TEST_F(PlatformHostPath, ExactSpellingWinsAndTiesAreDeterministic) {
    // Two names that differ only in case need a file system that tells them apart.
    writeFile(temp / "data.txt", "lower");
    writeFile(temp / "DATA.TXT", "upper");
    EXPECT_EQ(platform::hostPath("data.txt"), "data.txt");
    EXPECT_EQ(platform::hostPath("DATA.TXT"), "DATA.TXT");
    // Neither spelling given: the smallest in byte order.
    EXPECT_EQ(platform::hostPath("Data.txt"), "DATA.TXT");
    // Asked again, the answer must be the same: D (0x44) sorts before d (0x64), so DATA.TXT wins
    // over data.txt.
    EXPECT_EQ(platform::hostPath("Data.txt"), "DATA.TXT");
}

}  // namespace
