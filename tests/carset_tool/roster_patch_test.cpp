// The roster option "-0": the question, the answers and the patch of drivers2.txt.
#include <ostream>
#include <string>
#include <vector>

#include "carset_tool/car_set_folder.h"

namespace mforge_testing {
namespace {

// Runs the tool with "-0" in a folder of small files and compares its exit status, its output and
// the files it leaves behind. The fixture lays down an archive, a roster and a settings file; a
// test overwrites or removes the one it is about, then calls answer, whose keys become the
// program's standard input. Expected output is put together in the order banner, question,
// message, closing text, so a new wording in the program needs the same change here. Two tables of
// parameters hold the refused rosters and the unusable settings.
const std::string question =
    "\nDo you want to modify 'drivers2.txt' file with values from 'm-forge.ini' (y/n)?";
const std::string modified = "\n\n'Drivers2.txt' modified !\n\n";
const std::string playerLine = "   10  12    100 100 100 100 100 100 100 100 Player_One";

// A roster of `lines` lines, each naming its number, with CR LF line ends.
std::string rosterOf(int lines) {
    // Counting from 1 makes the number in the text the line's own number. A shorter roster is the
    // exact beginning of a longer one, which the Ctrl-Z case below uses to cut off the first five
    // lines by their length.
    std::string roster;
    for (int i = 1; i <= lines; ++i) {
        roster += "line " + std::to_string(i) + " of the roster\r\n";
    }
    return roster;
}

// The roster with its line 10 replaced.
std::string patched(int lines, const std::string& line10) {
    std::string roster;
    for (int i = 1; i <= lines; ++i) {
        // The whole conditional is appended, because += takes everything to its right. With fewer
        // than ten lines nothing is replaced: patched(9, x) equals rosterOf(9).
        roster += i == 10 ? line10 + "\r\n" : "line " + std::to_string(i) + " of the roster\r\n";
    }
    return roster;
}

class RosterTest : public CarSetFolder {
protected:
    void SetUp() override {
        // The length 2 must be given: built from the literal alone, the string would end at the
        // first zero byte and be empty. The two bytes are an archive's count of files, here 0.
        write("wvydh78.dat", std::string("\x00\x00", 2));
        write("drivers2.txt", rosterOf(12));
        // The second line is there to show that it never reaches the roster.
        write("m-forge.ini", playerLine + "\r\nsecond line is ignored\r\n");
    }
    // The keys are written whole before the program starts, so after the last one it reads end of
    // input rather than waiting for more.
    ToolRun answer(std::string_view keys) { return runTool({"wvydh78.dat", "-0"}, keys); }
};

TEST_F(RosterTest, YesReplacesLineTenAndLeavesTheRosterReadOnly) {
    const ToolRun run = answer("y");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, bannerText() + question + modified + closingText());
    EXPECT_EQ(read("drivers2.txt"), patched(12, playerLine));
    EXPECT_TRUE(testing_support::isReadOnly(folder / "drivers2.txt"));
    // No file of this name may be left next to the patched roster.
    EXPECT_FALSE(has("drivers2.000"));
    EXPECT_EQ(read("m-forge.ini"), playerLine + "\r\nsecond line is ignored\r\n");
}

TEST_F(RosterTest, OtherKeysArePassedOverUntilAnAnswer) {
    struct Answer {
        std::string keys;
        bool patches;
    };
    // The first y or n in either case decides: "zN" passes over z and declines, "ny" declines
    // although a y follows. Input that ends without an answer, as "" and "xq\r 7" do, counts as
    // no. The explicit length 4 keeps the zero byte and what follows it in the key string.
    const std::vector<Answer> answers = {
        {"Y", true},   {"n", false},      {"N", false},
        {"", false},   {"xq\r 7", false}, {std::string("a\0Hy", 4), true},
        {"zN", false}, {"ny", false},
    };
    for (const Answer& a : answers) {
        // The answer before may have left the roster read-only: writable again first, so
        // that the fresh roster is written for any user, root or not.
        testing_support::makeReadOnly(folder / "drivers2.txt", false);
        write("drivers2.txt", rosterOf(12));
        const ToolRun run = answer(a.keys);
        EXPECT_EQ(run.status, 0) << a.keys;
        // Declining is a normal end: status 0 and the closing text, just without the message in
        // between.
        EXPECT_EQ(run.output, bannerText() + question + (a.patches ? modified : "") + closingText())
            << a.keys;
        EXPECT_EQ(read("drivers2.txt"), a.patches ? patched(12, playerLine) : rosterOf(12))
            << a.keys;
        EXPECT_EQ(testing_support::isReadOnly(folder / "drivers2.txt"), a.patches) << a.keys;
    }
}

TEST_F(RosterTest, ASettingsLineWithoutLineEndIsAWholeLine) {
    write("m-forge.ini", playerLine);
    answer("y");
    EXPECT_EQ(read("drivers2.txt"), patched(12, playerLine));
}

TEST_F(RosterTest, ASettingsLineOf148CharactersFits) {
    // 148 is the longest first line accepted; the settings table below has the same line with one
    // character more, which is refused.
    const std::string longest(148, 'L');
    write("m-forge.ini", longest + "\r\n");
    answer("y");
    EXPECT_EQ(read("drivers2.txt"), patched(12, longest));
}

TEST_F(RosterTest, AShortRosterIsCopiedAndMadeReadOnly) {
    write("drivers2.txt", rosterOf(9));
    const ToolRun run = answer("y");
    EXPECT_EQ(run.output, bannerText() + question + modified + closingText());
    EXPECT_EQ(read("drivers2.txt"), rosterOf(9));
    EXPECT_TRUE(testing_support::isReadOnly(folder / "drivers2.txt"));
}

TEST_F(RosterTest, AReadOnlyRosterIsPatchedAndStaysReadOnly) {
    // This is the state a successful run leaves behind, so a second patch of the same roster has
    // to work too.
    testing_support::makeReadOnly(folder / "drivers2.txt");
    const ToolRun run = answer("y");
    EXPECT_EQ(run.output, bannerText() + question + modified + closingText());
    EXPECT_EQ(read("drivers2.txt"), patched(12, playerLine));
    EXPECT_TRUE(testing_support::isReadOnly(folder / "drivers2.txt"));
}

// Lines of any length are copied whole: a long line before line 10 does not move the player's
// line, and a long line 10 is replaced whole, leaving no tail behind.
TEST_F(RosterTest, LongLinesAreCopiedWholeAndOnlyLineTenIsReplaced) {
    const std::string longLine = std::string(160, 'h');
    std::string roster = longLine + "\r\n";
    for (int i = 2; i <= 11; ++i) {
        roster += (i == 10 ? std::string(300, 'p') : "line " + std::to_string(i)) + "\r\n";
    }
    write("drivers2.txt", roster);
    EXPECT_EQ(answer("y").status, 0);
    std::string expected = longLine + "\r\n";
    for (int i = 2; i <= 11; ++i) {
        expected += (i == 10 ? playerLine : "line " + std::to_string(i)) + "\r\n";
    }
    EXPECT_EQ(read("drivers2.txt"), expected);
}

// A Ctrl-Z as the very last byte is the old end-of-file mark: the roster is patched, the mark
// dropped as text mode does.
TEST_F(RosterTest, ACtrlZAtTheEndIsTheEndOfTheText) {
    // The mark comes after the last CR LF, so it belongs to no line; patched() has no such byte,
    // and the exact comparison shows that it is gone.
    write("drivers2.txt", rosterOf(12) + "\x1a");
    EXPECT_EQ(answer("y").status, 0);
    EXPECT_EQ(read("drivers2.txt"), patched(12, playerLine));
}

// Rosters that text mode would cut (a Ctrl-Z inside) or merge into one line (CR-only line
// ends) are refused: the roster stays byte for byte, not made read-only, status 1.
struct RefusedRoster {
    // Also the source of the test's name, so it must stay unique within the table once its spaces
    // and hyphens are replaced.
    const char* what;
    std::string roster;
    // The part between the question and the "not modified" line, which the test itself adds for
    // every refused roster.
    std::string message;
};

// GoogleTest finds this overload through the namespace of the parameter's type; without it, a
// failure would show the struct as raw bytes.
void PrintTo(const RefusedRoster& c, std::ostream* os) {
    *os << c.what;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one RosterTest already has.
class RefusedRosterTest : public RosterTest, public ::testing::WithParamInterface<RefusedRoster> {};

TEST_P(RefusedRosterTest, IsLeftByteForByte) {
    write("drivers2.txt", GetParam().roster);
    const ToolRun run = answer("y");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, bannerText() + question + GetParam().message +
                              "'Drivers2.txt' not modified !\n\n" + closingText());
    EXPECT_EQ(read("drivers2.txt"), GetParam().roster);
    EXPECT_FALSE(testing_support::isReadOnly(folder / "drivers2.txt"));
}

std::string rosterWithCrOnlyEnds() {
    std::string roster = rosterOf(12);
    // Taking the LF out of each CR LF leaves a lone CR, so the twelve lines hold no LF at all.
    std::erase(roster, '\n');
    return roster;
}

INSTANTIATE_TEST_SUITE_P(
    Rosters, RefusedRosterTest,
    ::testing::Values(
        RefusedRoster{
            "Ctrl-Z inside line 5",
            rosterOf(4) + "line 5 \x1a of the roster\r\n" + rosterOf(12).substr(rosterOf(5).size()),
            "\n\nI'm sorry I can't modify 'drivers2.txt' - it holds a Ctrl-Z before "
            "its end !!!\n"},
        RefusedRoster{"CR-only line ends", rosterWithCrOnlyEnds(),
                      "\n\nI'm sorry I can't modify 'drivers2.txt' - its lines must end in CR "
                      "LF !!!\n"}),
    [](const ::testing::TestParamInfo<RefusedRoster>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            c = c == ' ' || c == '-' ? '_' : c;
        }
        return name;
    });

struct Unpatched {
    const char* what;
    const char* settings;  // nullptr: no m-forge.ini
    std::string message;
};

void PrintTo(const Unpatched& c, std::ostream* os) {
    *os << c.what;
}

class UnpatchedRosterTest : public RosterTest, public ::testing::WithParamInterface<Unpatched> {};

TEST_P(UnpatchedRosterTest, LeavesTheRosterAsItWas) {
    const Unpatched& c = GetParam();
    // nullptr and "" are different cases: the first takes away the file SetUp wrote, the second
    // leaves one of zero bytes, and each has its own message.
    if (c.settings == nullptr) {
        std::filesystem::remove(folder / "m-forge.ini");
    } else {
        write("m-forge.ini", c.settings);
    }
    const ToolRun run = answer("y");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, bannerText() + question + c.message + closingText());
    EXPECT_EQ(read("drivers2.txt"), rosterOf(12));
    EXPECT_FALSE(testing_support::isReadOnly(folder / "drivers2.txt"));
    EXPECT_FALSE(has("drivers2.000"));
}

// Kept at namespace scope because Unpatched stores a bare pointer to its characters, which must
// stay valid until the tests have run.
const std::string tooLong = std::string(149, 'L');

INSTANTIATE_TEST_SUITE_P(
    Settings, UnpatchedRosterTest,
    ::testing::Values(
        Unpatched{"missing", nullptr,
                  "\n\nI'm sorry I can't modify 'drivers2.txt' without 'm-forge.ini' !!!\n"
                  "Make sure you created this file and copy it to carset directory !\n"},
        Unpatched{"empty", "",
                  "\n\nI'm sorry I can't modify 'drivers2.txt' - the first line of "
                  "'m-forge.ini' is empty !!!\n"},
        Unpatched{"empty first line", "\r\nsecond\r\n",
                  "\n\nI'm sorry I can't modify 'drivers2.txt' - the first line of "
                  "'m-forge.ini' is empty !!!\n"},
        Unpatched{"149 characters", tooLong.c_str(),
                  "\n\nI'm sorry I can't modify 'drivers2.txt' - the first line of "
                  "'m-forge.ini' is longer than 148 characters !!!\n"}),
    [](const ::testing::TestParamInfo<Unpatched>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            // Spaces are enough here, as no name in this table has a hyphen; one that did would
            // need the replacement used for the refused rosters.
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

TEST_F(RosterTest, AMissingRosterIsReportedAndNotCreated) {
    std::filesystem::remove(folder / "drivers2.txt");
    const ToolRun run = answer("y");
    EXPECT_EQ(run.status, 1);
    // The question comes before the search for the roster, so it is part of the output even when
    // there is nothing to patch.
    EXPECT_EQ(run.output, bannerText() + question +
                              "\n\nI'm sorry I can't find 'drivers2.txt' file !!!\n" +
                              closingText());
    EXPECT_FALSE(has("drivers2.txt"));
    EXPECT_FALSE(has("drivers2.000"));
}

}  // namespace
}  // namespace mforge_testing
