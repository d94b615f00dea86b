// The race menu loop: Enter, the arrows with wrap-around, ESC and the selected panel on the
// screen, through whole in-process runs.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "season_folder.h"

namespace season_test {
namespace {

constexpr std::string_view farewell = "\n\nBye for now ! See you soon !\n";
class MenuRun : public testing::Test {
protected:
    MenuRun() { folder.prepareRaceOne(); }

    // Answers no to the car-set refresh question, then runs with the menu keys; the run must
    // end by itself with the farewell line.
    void runWith(std::string_view keys) {
        folder.presenter.pushKeys("n");
        folder.presenter.pushKeys(keys);
        const RunResult result = folder.run();
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, farewell);
        EXPECT_EQ(folder.presenter.pendingKeys(), 0u);
    }

    // The selected item seen when menu key number `index` was awaited (the refresh question
    // takes the first key).
    int selectedAtKey(std::size_t index) const {
        const auto& screens = folder.presenter.screens;
        return index + 1 < screens.size() ? highlightedItem(screens[index + 1]) : -2;
    }
    std::size_t menuKeysAwaited() const { return folder.presenter.screens.size() - 1; }

    SeasonFolder folder;
};

TEST_F(MenuRun, StartsOnQualifyingAndEndsOnEscape) {
    runWith("\x1b");
    ASSERT_EQ(menuKeysAwaited(), 1u);
    EXPECT_EQ(selectedAtKey(0), 0);
}

struct ArrowCase {
    std::string label;
    std::string keys;  // arrows only; ESC follows
    int selected;      // seen at the ESC key
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.label;
}

class ArrowTest : public MenuRun, public testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTest, MovesWithWrapAround) {
    runWith(GetParam().keys + "\x1b");
    EXPECT_EQ(selectedAtKey(menuKeysAwaited() - 1), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, ArrowTest,
    testing::Values(ArrowCase{"UpFromFirstWrapsToExit", std::string("\0H", 2), 3},
                    ArrowCase{"Down", std::string("\0P", 2), 1},
                    ArrowCase{"DownThreeTimes", std::string("\0P\0P\0P", 6), 3},
                    ArrowCase{"DownFromExitWrapsToFirst", std::string("\0H\0P", 4), 0},
                    ArrowCase{"UpTwice", std::string("\0H\0H", 4), 2},
                    // Other extended keys and plain keys change nothing.
                    ArrowCase{"OtherExtendedKey", std::string("\0P\0K", 4), 1},
                    ArrowCase{"PlainKeys", std::string("\0Px9 ", 5), 1}),
    [](const testing::TestParamInfo<ArrowCase>& info) { return info.param.label; });

TEST_F(MenuRun, EachArrowRedrawsOnlyTheOldAndNewItem) {
    runWith(std::string("\0P\0P\0H\x1b", 7));
    // Keys awaited: 0 prefix, P, 0 prefix, P, 0 prefix, H, ESC.
    EXPECT_EQ(selectedAtKey(0), 0);
    EXPECT_EQ(selectedAtKey(2), 1);
    EXPECT_EQ(selectedAtKey(4), 2);
    EXPECT_EQ(selectedAtKey(6), 1);
}

TEST_F(MenuRun, EnterOnExitItemEndsAsEscapeDoes) {
    runWith(std::string("\0H\r", 3));
    EXPECT_EQ(menuKeysAwaited(), 3u);
}

// Enter on items 1 and 2 runs them. The race is refused before qualifying (its warning, then
// the selection moves to item 0); the scoring finds no race results (their box, then the
// notice, then the selection moves to item 1).
TEST_F(MenuRun, EnterOnSessionItemsRunsThem) {
    runWith(std::string("\0P\r \0P\0P\r  \x1b", 12));
    ASSERT_EQ(menuKeysAwaited(), 12u);
    EXPECT_EQ(readMessageBox(folder.presenter.screens[4]),
              messageBox("Warning !!", screen::red, "Qualification session was not completed !",
                         "You should qualify before the race !!!",
                         "Press any key to return to qualify session"));
    EXPECT_EQ(selectedAtKey(4), 0);
    EXPECT_EQ(readMessageBox(folder.presenter.screens[10]),
              messageBox("Error !!!", screen::red,
                         "Following file (Race results) was not found:", "01race.stn",
                         "Probably Race yet to be run !!!!", "Press any key to continue"));
    EXPECT_EQ(readMessageBox(folder.presenter.screens[11]),
              messageBox("Info !!", screen::white,
                         "Standings can't be generate before running the Race !",
                         "Run your Race before generate the Statistics and Standings ?",
                         "Press any key to continue"));
    EXPECT_EQ(selectedAtKey(11), 1);
}

TEST_F(MenuRun, ClosingTheWindowEndsWithFarewell) {
    folder.presenter.closeAtKey(3);
    runWith(std::string("\0P", 2));
    EXPECT_EQ(selectedAtKey(2), 1);
}

}  // namespace
}  // namespace season_test
