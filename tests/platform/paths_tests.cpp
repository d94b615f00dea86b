/*
 * Checks the functions that work on a path as text: finding the file name, telling rooted paths
 * from relative ones, swapping an extension, joining, and turning separators for display. The
 * paths are plain strings and no files are laid out for them. Both "\\" and "/" occur as
 * separators, often in one path, so a change must keep handling the mixture.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/host_kind.h"
#include "platform/text.h"

namespace {

// The result is the index just after the last separator, 0 when there is none. In
// "c:\\indycar\\indy.exe" that separator is at 10, giving 11; after a trailing one the result is
// the text's length, 13 for "cars\\wvydh78\\".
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

// Only a path that does not depend on the current folder is taken as it is.
TEST(PlatformPaths, StartsAtRootOrDrive) {
    struct Case {
        const char* path;
        bool expected;
    };
    // A letter and colon suffice without a separator after them; the lone "c" and the empty text
    // cover paths too short to hold both.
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
    // The dot belongs to the folder, so the name has no extension and the new one is appended.
    // Below, only the last of two extensions is swapped.
    EXPECT_EQ(platform::withExtension("a.b\\name", ".$$$"), "a.b\\name.$$$");
    EXPECT_EQ(platform::withExtension("x.tar.gz", ".pck"), "x.tar.pck");
    EXPECT_EQ(platform::joinPath("c:\\korvant", "korvant.pts"), "c:\\korvant\\korvant.pts");
    EXPECT_EQ(platform::joinPath("/home/ann/", "korvant.pts"), "/home/ann/korvant.pts");
    EXPECT_EQ(platform::joinPath("", "korvant.pts"), "korvant.pts");
    EXPECT_TRUE(platform::isBlank('\v'));
    EXPECT_FALSE(platform::isBlank('_'));
}

TEST(PlatformPaths, PlayersTextsShowPathsInTheHostsForm) {
    struct Case {
        const char* text;
        const char* onPosix;
    };
    const Case cases[] = {
        {"/tmp/x/game/tracks\\indy\\racesave.bin", "/tmp/x/game/tracks/indy/racesave.bin"},
        {"seasons\\2027-01-03-2027-01-03", "seasons/2027-01-03-2027-01-03"},
        {"history\\01\\undone\\", "history/01/undone/"},
        {"Press any key to continue", "Press any key to continue"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Windows shows its own separator: the text as it is.
        EXPECT_EQ(platform::withHostSeparators(c.text),
                  platform::windowsHost ? std::string(c.text) : std::string(c.onPosix))
            << c.text;
    }
}

}  // namespace
