// Start-up of korvant past the state file: the calendar checks with their boxes, the missing
// real qualifying file and the graphics error, through whole in-process runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "platform/text.h"
#include "season_folder.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::isReadOnly;
using testing_support::readFile;
using testing_support::writeFile;

// The whole text a normal end leaves in the output. Tests compare it exactly, so the two leading
// line breaks and the last one count; runs that stop with status 1 at a calendar box must leave
// the output empty instead.
constexpr std::string_view farewell = "\n\nBye for now ! See you soon !\n";

// One start that must stop at a box: the calendar and race byte put on disk, and the box expected
// on screen. The label also becomes the test's name suffix, so it must be unique and keep to
// letters, digits and underscores.
struct CalendarErrorCase {
    std::string label;
    std::string calendar;  // whole text; empty: no korvant.cal
    // Byte 0 of korvant.ini, which holds 80 plus the race number: 81 is race 1, 83 is race 3.
    std::uint8_t raceByte;
    MessageBoxText box;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of the case type.
// Without it a failure would print the case as raw bytes.
void PrintTo(const CalendarErrorCase& c, std::ostream* os) {
    *os << c.label;
}

// The count is written as given and never compared with the number of races, so a case can
// announce 5 and supply 4, or announce "-1". The text has two lines more than there are races: the
// count and the free title line.
std::string calendarOf(std::string_view count, const std::vector<std::string>& races) {
    std::string text = std::string(count) + "\r\n No Event     Track\r\n";
    for (const std::string& race : races) {
        text += race + "\r\n";
    }
    return text;
}

// Keeps every other field at its default, so the track is the one thing in the line that differs
// from a usable race.
std::string trackLine(std::string_view track) {
    RaceLineFields fields;
    fields.track = track;
    return raceLine(fields);
}

class CalendarErrorTest : public testing::TestWithParam<CalendarErrorCase> {};

TEST_P(CalendarErrorTest, EndsWithItsBox) {
    const CalendarErrorCase& c = GetParam();
    SeasonFolder folder;
    folder.prepareRaceOne();
    // Must follow prepareRaceOne, which leaves a state file of its own; this one replaces it with
    // the byte of the case.
    folder.writeStateFile(c.raceByte, folder.gamePath());
    // Since empty text stands for a missing file, the EmptyCalendar case has to use a single space
    // to get a file without usable lines.
    if (c.calendar.empty()) {
        fs::remove(folder / "korvant.cal");
    } else {
        folder.writeCalendarText(c.calendar);
    }
    folder.presenter.pushKeys(" ");

    const RunResult result = folder.run();

    // These boxes end the run as a failure without the farewell, but the season's state file has
    // to survive so that the user can correct the calendar and start again.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(folder.hasStateFile());
    // Has to be an ASSERT: back() on an empty list would be undefined.
    ASSERT_EQ(folder.presenter.screens.size(), 1u);
    EXPECT_EQ(readMessageBox(folder.presenter.screens.back()), c.box);
}

const std::string race = raceLine({});

// The boxes of a calendar korvant cannot use.
const std::string verifyCount =
    "Press any key to exit, then verify # of races on 'korvant.cal' file";
// Uses verifyCount, so it must stay below it: constants of one file that are built at start-up are
// initialised in the order they are written.
const MessageBoxText notEnough =
    messageBox("Error !!!", 0, "You don't have enough races in your calendar !!!",
               "Please correct this before running this program !", verifyCount);
// Expected whenever the race number lies beyond the count: race 3 of 2, race 1 of 0, and race 255
// of 2.
const MessageBoxText seasonOver =
    messageBox("Warning !!", 0, "Your season is over !!!",
               "To race new season please delete 'korvant.ini' file and run util again !",
               "Press any key to exit and made those changes if you wish !");
// Its line 3 has 86 characters: the screen shows the middle 80, three cut off at each edge.
const MessageBoxText unknownTrack =
    messageBox("Error !!!", 0, "Wrong entry in 'korvant.cal' file !!!",
               "Unknown track name, please correct track entry !",
               "s any key to exit and make sure that track name is correct in 'korvant.cal' fil");
// For counts that do not fit the number at all. Cut to eight bits, 256 would become 0 and pass for
// a finished season, and -1 would become 255. A count of 100 has a box of its own.
const MessageBoxText wrongCount =
    messageBox("Error !!!", 0, "Wrong number of races in 'korvant.cal' file !!!",
               "The first line must hold the number of races, from 0 to 99 !", verifyCount);

// Each case should break one rule only, or another box may come first. SeasonOver therefore
// supplies both races it announces, and "monaco" is a well-formed name that merely has no track on
// disk. MoreThan99Races announces 100 with one race line and still expects the box about too many
// races, so the count has to be judged before the lines are counted.
INSTANTIATE_TEST_SUITE_P(
    Calendars, CalendarErrorTest,
    testing::Values(
        CalendarErrorCase{
            "NoCalendar", "", 81,
            messageBox("Error !!!", 0, "'Korvant.cal' file was not found in the util directory !",
                       "This is key file for this util, which won't work without it !!!",
                       "Press any key to exit, then copy this file to util directory")},
        // Five races announced, the free line and four race lines: six lines, not seven.
        CalendarErrorCase{"TooFewLines", calendarOf("5", {race, race, race, race}), 81, notEnough},
        CalendarErrorCase{"EmptyCalendar", " ", 81, notEnough},
        CalendarErrorCase{"SeasonOver", calendarOf("2", {race, race}), 83, seasonOver},
        CalendarErrorCase{"NoRaces", calendarOf("0", {}), 81, seasonOver},
        // Byte 0 below 80 wraps to race 255.
        CalendarErrorCase{"ByteBelow80", calendarOf("2", {race, race}), 79, seasonOver},
        CalendarErrorCase{"NineLetterTrack", calendarOf("1", {trackLine("abcdefghi")}), 81,
                          unknownTrack},
        CalendarErrorCase{"TrackOutsideTracksFolder", calendarOf("1", {trackLine("..")}), 81,
                          unknownTrack},
        CalendarErrorCase{
            "LineEndsInTrack", calendarOf("1", {lineEndingInTrack("michi")}), 81,
            messageBox(
                "Error !!!", 0, "Wrong entry in 'korvant.cal' file !!!",
                "After track name there should be:",
                "Number of cars, AI Cars strength, Real cars strength and type of race !",
                "Press any key to exit and make sure those values are in 'korvant.cal' file !")},
        CalendarErrorCase{
            "NoSuchTrack", calendarOf("1", {trackLine("monaco")}), 81,
            messageBox("Error !!!", screen::red,
                       "The following track name was not found in your 'tracks' directory !!!",
                       "monaco", "Press any key to exit",
                       "Then check if trackname is correct in 'korvant.cal' or track exists !")},
        CalendarErrorCase{"MoreThan99Races", calendarOf("100", {race}), 81,
                          messageBox("Error !!!", 0, "Too many races in your calendar !!!",
                                     "A season may hold 99 races at most !", verifyCount)},
        CalendarErrorCase{"CountOver8Bits", calendarOf("256", {race}), 81, wrongCount},
        CalendarErrorCase{"NegativeCount", calendarOf("-1", {race}), 81, wrongCount}),
    [](const testing::TestParamInfo<CalendarErrorCase>& info) { return info.param.label; });

// Runs with the state file just as prepareRaceOne leaves it, where the LineEndsInTrack case writes
// its own race byte first.
TEST(CalendarBoxTest, LineEndInTrackShowsAllFourLines) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    folder.writeCalendarText(calendarOf("1", {lineEndingInTrack("michi")}));
    folder.presenter.pushKeys(" ");

    EXPECT_EQ(folder.run().status, 1);

    ASSERT_EQ(folder.presenter.screens.size(), 1u);
    EXPECT_EQ(
        readMessageBox(folder.presenter.screens.back()),
        messageBox("Error !!!", 0, "Wrong entry in 'korvant.cal' file !!!",
                   "After track name there should be:",
                   "Number of cars, AI Cars strength, Real cars strength and type of race !",
                   "Press any key to exit and make sure those values are in 'korvant.cal' file !"));
}

// The race's real qualifying is missing: its box, then the farewell; the menu never comes.
TEST(StartUpTest, MissingReferenceEndsNormally) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    // The calendar and the car set stay in place, so the run passes their checks and stops at this
    // file.
    fs::remove(folder / "races/01/01qual.txt");
    folder.presenter.pushKeys(" ");

    const RunResult result = folder.run();

    // Unlike the calendar boxes, this one counts as a normal end: status 0 and the farewell.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, farewell);
    ASSERT_EQ(folder.presenter.screens.size(), 1u);
    EXPECT_EQ(readMessageBox(folder.presenter.screens.back()),
              messageBox("Error !!!", screen::red, "The following file is need to run the race !",
                         platform::lowerCase(folder.root().string()) + "\\races\\01\\01qual.txt",
                         "Make sure that this file is present in the RACES/#RACE directory !",
                         "Press any key and the util will exit now !"));
    // Only the banner was drawn: no menu item panel under the box.
    const ScreenCopy screen(folder.presenter.screens.back());
    // The same pixel is light cyan once the menu is drawn, as the refresh test below checks, so
    // black shows that the panel was not there.
    EXPECT_EQ(screen.pixel(21, 131), screen::black);
    EXPECT_TRUE(folder.hasStateFile());
}

const MessageBoxText refreshQuestion =
    messageBox("Question !!!", 0, "Would you like to run patch to update carset",
               "with all the cars painting and 'drivers2.txt' values ?", "Select (Y=yes or N=no)",
               "WARNING: if you select NO - the standings may be incorrect !!!");

// Once the menu is drawn the car-set refresh is offered until Y, y, N or n; yes installs the
// race's roster (text copy, both copies read-only), runs the batch file in the car-set folder
// and closes with its box on the menu screen.
TEST(StartUpTest, OffersTheCarSetRefreshBeforeTheMenuTakesKeys) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    writeFile(folder / "races/01/drivers2.txt", "race roster\n");
    // The batch file writes to whatever folder is current, so the place where ran.txt turns up
    // shows where it was run.
    writeFile(folder / "races/01/go01.bat", "echo ran > ran.txt\n");
    folder.presenter.pushKeys("x");     // not an answer: asked again
    folder.presenter.pushKeys("Y");     // yes
    folder.presenter.pushKeys(" ");     // closing box
    folder.presenter.pushKeys("\x1b");  // menu: leave

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 0);
    // One screen for each of the four keys: the question twice, the closing box, then the menu.
    ASSERT_EQ(folder.presenter.screens.size(), 4u);
    for (std::size_t key = 0; key < 2; ++key) {
        EXPECT_EQ(readMessageBox(folder.presenter.screens[key]), refreshQuestion);
        // The question stands on the drawn menu screen.
        EXPECT_EQ(ScreenCopy(folder.presenter.screens[key]).pixel(21, 131), screen::lightCyan);
    }
    EXPECT_EQ(
        readMessageBox(folder.presenter.screens[2]),
        messageBox("Message !!!", 0, "Carset was patched with current race data",
                   "Please report if any car painjobs are incorrect", "Press any key to continue"));
    const fs::path carSet = folder / "sim/cars/wvydh78";
    // The source ends in a bare line feed; the added carriage return shows that the roster was
    // copied as text and not byte for byte.
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), "race roster\r\n");
    EXPECT_TRUE(isReadOnly(carSet / "drivers2.txt"));
    EXPECT_TRUE(isReadOnly(folder / "races/01/drivers2.txt"));
    EXPECT_TRUE(fs::exists(carSet / "ran.txt"));
    EXPECT_EQ(folder.presenter.opens(), 2);
}

TEST(StartUpTest, GraphicsErrorEndsWithStatusOne) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    // Must be set before the run. No keys are queued, because without a display there is no box to
    // answer and the message goes to the output.
    folder.presenter.failOpenWith("no display here");

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "Graphics error: no display here\n");
    // The race byte, the length byte and the path: a path of 12 characters makes 14 bytes. A
    // failed display must not shorten or remove the file.
    EXPECT_EQ(folder.stateFileBytes().size(), 2 + folder.gamePath().size());
}

}  // namespace
}  // namespace season_test
