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

constexpr std::string_view farewell = "\n\nBye for now ! See you soon !\n";

struct CalendarErrorCase {
    std::string label;
    std::string calendar;  // whole text; empty: no korvant.cal
    std::uint8_t raceByte;
    std::string line1;
    std::string line2;
};

void PrintTo(const CalendarErrorCase& c, std::ostream* os) {
    *os << c.label;
}

std::string calendarOf(std::string_view count, const std::vector<std::string>& races) {
    std::string text = std::string(count) + "\r\n No Event     Track\r\n";
    for (const std::string& race : races) {
        text += race + "\r\n";
    }
    return text;
}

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
    folder.writeStateFile(c.raceByte, folder.gamePath());
    if (c.calendar.empty()) {
        fs::remove(folder / "korvant.cal");
    } else {
        folder.writeCalendarText(c.calendar);
    }
    folder.presenter.pushKeys(" ");

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(folder.hasStateFile());
    ASSERT_EQ(folder.presenter.screens.size(), 1u);
    const MessageBoxText box = readMessageBox(folder.presenter.screens.back());
    EXPECT_EQ(box.lines[0], c.line1);
    EXPECT_EQ(box.lines[1], c.line2);
}

const std::string race = raceLine({});
const std::string notEnough = "You don't have enough races in your calendar !!!";
const std::string seasonOver = "Your season is over !!!";
const std::string deleteIni =
    "To race new season please delete 'korvant.ini' file and run util again !";
const std::string wrongEntry = "Wrong entry in 'korvant.cal' file !!!";
const std::string wrongCount = "Wrong number of races in 'korvant.cal' file !!!";
const std::string countRange = "The first line must hold the number of races, from 0 to 99 !";

INSTANTIATE_TEST_SUITE_P(
    Calendars, CalendarErrorTest,
    testing::Values(
        CalendarErrorCase{"NoCalendar", "", 81,
                          "'Korvant.cal' file was not found in the util directory !",
                          "This is key file for this util, which won't work without it !!!"},
        // Five races announced, the free line and four race lines: six lines, not seven.
        CalendarErrorCase{"TooFewLines", calendarOf("5", {race, race, race, race}), 81, notEnough,
                          "Please correct this before running this program !"},
        CalendarErrorCase{"EmptyCalendar", " ", 81, notEnough,
                          "Please correct this before running this program !"},
        CalendarErrorCase{"SeasonOver", calendarOf("2", {race, race}), 83, seasonOver, deleteIni},
        CalendarErrorCase{"NoRaces", calendarOf("0", {}), 81, seasonOver, deleteIni},
        // Byte 0 below 80 wraps to race 255.
        CalendarErrorCase{"ByteBelow80", calendarOf("2", {race, race}), 79, seasonOver, deleteIni},
        CalendarErrorCase{"NineLetterTrack", calendarOf("1", {trackLine("abcdefghi")}), 81,
                          wrongEntry, "Unknown track name, please correct track entry !"},
        CalendarErrorCase{"TrackOutsideTracksFolder", calendarOf("1", {trackLine("..")}), 81,
                          wrongEntry, "Unknown track name, please correct track entry !"},
        CalendarErrorCase{"LineEndsInTrack", calendarOf("1", {lineEndingInTrack("michi")}), 81,
                          wrongEntry, "After track name there should be:"},
        CalendarErrorCase{"NoSuchTrack", calendarOf("1", {trackLine("monaco")}), 81,
                          "The following track name was not found in your 'tracks' directory !!!",
                          "monaco"},
        CalendarErrorCase{"MoreThan99Races", calendarOf("100", {race}), 81,
                          "Too many races in your calendar !!!",
                          "A season may hold 99 races at most !"},
        CalendarErrorCase{"CountOver8Bits", calendarOf("256", {race}), 81, wrongCount, countRange},
        CalendarErrorCase{"NegativeCount", calendarOf("-1", {race}), 81, wrongCount, countRange}),
    [](const testing::TestParamInfo<CalendarErrorCase>& info) { return info.param.label; });

TEST(CalendarBoxTest, LineEndInTrackShowsAllFourLines) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    folder.writeCalendarText(calendarOf("1", {lineEndingInTrack("michi")}));
    folder.presenter.pushKeys(" ");

    EXPECT_EQ(folder.run().status, 1);

    ASSERT_EQ(folder.presenter.screens.size(), 1u);
    const MessageBoxText box = readMessageBox(folder.presenter.screens.back());
    EXPECT_EQ(box.lines[2],
              "Number of cars, AI Cars strength, Real cars strength and type of race !");
    EXPECT_EQ(box.lines[3],
              "Press any key to exit and make sure those values are in 'korvant.cal' file !");
}

// The race's real qualifying is missing: its box, then the farewell; the menu never comes.
TEST(StartUpTest, MissingReferenceEndsNormally) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    fs::remove(folder / "races/01/01qual.txt");
    folder.presenter.pushKeys(" ");

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, farewell);
    ASSERT_EQ(folder.presenter.screens.size(), 1u);
    const MessageBoxText box = readMessageBox(folder.presenter.screens.back());
    EXPECT_EQ(box.lines[0], "The following file is need to run the race !");
    EXPECT_EQ(box.lines[1],
              platform::lowerCase(folder.root().string()) + "\\races\\01\\01qual.txt");
    EXPECT_EQ(box.lines[2], "Make sure that this file is present in the RACES/#RACE directory !");
    EXPECT_EQ(box.lines[3], "Press any key and the util will exit now !");
    // Only the banner was drawn: no menu item panel under the box.
    const ScreenCopy screen(folder.presenter.screens.back());
    EXPECT_EQ(screen.pixel(21, 131), screen::black);
    EXPECT_TRUE(folder.hasStateFile());
}

// Once the menu is drawn the car-set refresh is offered until Y, y, N or n; yes installs the
// race's roster (text copy, both copies read-only), runs the batch file in the car-set folder
// and closes with its box on the menu screen.
TEST(StartUpTest, OffersTheCarSetRefreshBeforeTheMenuTakesKeys) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    writeFile(folder / "races/01/drivers2.txt", "race roster\n");
    writeFile(folder / "races/01/go01.bat", "echo ran > ran.txt\n");
    folder.presenter.pushKeys("x");     // not an answer: asked again
    folder.presenter.pushKeys("Y");     // yes
    folder.presenter.pushKeys(" ");     // closing box
    folder.presenter.pushKeys("\x1b");  // menu: leave

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 0);
    ASSERT_EQ(folder.presenter.screens.size(), 4u);
    for (std::size_t key = 0; key < 2; ++key) {
        const MessageBoxText question = readMessageBox(folder.presenter.screens[key]);
        EXPECT_EQ(question.lines[0], "Would you like to run patch to update carset");
        EXPECT_EQ(question.lines[3],
                  "WARNING: if you select NO - the standings may be incorrect !!!");
        // The question stands on the drawn menu screen.
        EXPECT_EQ(ScreenCopy(folder.presenter.screens[key]).pixel(21, 131), screen::lightCyan);
    }
    EXPECT_EQ(readMessageBox(folder.presenter.screens[2]).lines[0],
              "Carset was patched with current race data");
    const fs::path carSet = folder / "sim/cars/wvydh78";
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), "race roster\r\n");
    EXPECT_TRUE(isReadOnly(carSet / "drivers2.txt"));
    EXPECT_TRUE(isReadOnly(folder / "races/01/drivers2.txt"));
    EXPECT_TRUE(fs::exists(carSet / "ran.txt"));
    EXPECT_EQ(folder.presenter.opens(), 2);
}

TEST(StartUpTest, GraphicsErrorEndsWithStatusOne) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    folder.presenter.failOpenWith("no display here");

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "Graphics error: no display here\n");
    EXPECT_EQ(folder.stateFileBytes().size(), 2 + folder.gamePath().size());
}

}  // namespace
}  // namespace season_test
