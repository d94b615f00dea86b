/*
 * Checks how the player's name is taken from the roster: it is the text from position 48 of line
 * ten, with underscores turned to blanks, ended by the first blank or line ending and cut at 29
 * characters. The fixture points the context at a temporary car set, a test writes drivers2.txt
 * there or leaves it out, and read() returns what readPlayerName left in the state.
 */
#include "simulator/roster.h"

#include <gtest/gtest.h>

#include "screen/graphics.h"
#include "screen/headless.h"
#include "sim_fixture.h"

namespace simulator_test {
namespace {

class PlayerName : public ::testing::Test {
protected:
    PlayerName() { ctx.state.carSetFolder = (temp.path() / "cars").string() + "/"; }
    void writeRoster(const std::string& text) {
        testing_support::writeFile(temp / "cars" / "drivers2.txt", text);
    }
    std::string read() {
        // Set first so that a read which leaves the name untouched shows up: without a roster the
        // name has to become empty, not stay "stale".
        ctx.state.playerName = "stale";
        simulator::readPlayerName(ctx);
        return ctx.state.playerName;
    }

    testing_support::TempFolder temp;
    screen::HeadlessPresenter presenter;
    screen::Graphics graphics{presenter};
    testing_support::FakeClock clock;
    korvant::Context ctx{clock};
};

struct NameCase {
    const char* label;
    const char* field;  // the name field from position 48
    const char* name;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << '"' << c.field << '"';
}

class PlayerNameField : public PlayerName, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PlayerNameField, IsReadFromLineTen) {
    const std::array<int, 8> ratings = {100, 100, 100, 100, 100, 100, 100, 100};
    writeRoster(rosterText(
        {driverLine(2, ratings, GetParam().field), driverLine(3, ratings, "Other_Driver")}));
    EXPECT_EQ(read(), GetParam().name);
}

// In ThirtyLong the field has 30 characters and the last is dropped, so the name ends in 012.
// BlankFirst is empty because a blank ends the name even at its first position.
INSTANTIATE_TEST_SUITE_P(
    Fields, PlayerNameField,
    ::testing::Values(NameCase{"BlanksAfter", "Emerson_Da_Silva     ", "Emerson Da Silva"},
                      NameCase{"ThirtyLong", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123",
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ012"},
                      NameCase{"BlankFirst", " Ann_Player", ""},
                      NameCase{"Plain", "Ann_Player", "Ann Player"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST_F(PlayerName, HeaderLinesNeverChangeWhatIsRead) {
    std::string text;
    // Each of the nine header lines carries text in the name's column, so a reader that counts one
    // line too few returns a Header_Name.
    for (int i = 0; i < 9; ++i) {
        text += "                                                Header_Name_" + std::to_string(i) +
                "\r\n";
    }
    text += driverLine(7, {1, 2, 3, 4, 5, 6, 7, 8}, "Jo_Player") + "\r\n";
    writeRoster(text);
    EXPECT_EQ(read(), "Jo Player");
}

TEST_F(PlayerName, LineEndingInsideTheNameFieldEndsTheName) {
    std::string text = rosterText({});
    text += std::string(48, ' ') + "Short\r\n";
    writeRoster(text);
    EXPECT_EQ(read(), "Short");
}

TEST_F(PlayerName, MissingOrShortRosterGivesAnEmptyName) {
    EXPECT_EQ(read(), "");
    writeRoster("one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(read(), "");
    // Nine header lines without a tenth: the longest roster that still holds no player.
    std::string nine = rosterText({});
    writeRoster(nine);
    EXPECT_EQ(read(), "");
}

}  // namespace
}  // namespace simulator_test
