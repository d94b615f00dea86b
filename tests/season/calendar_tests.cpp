// The race path and the calendar step on a real season folder.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/text.h"
#include "records/context.h"
#include "screen/graphics.h"
#include "season/calendar.h"
#include "season_folder.h"

namespace season_test {
namespace {

// The own folder and the file name are lower-cased, but slashes already in the folder stay as they
// are; only the parts added after it are joined with backslashes. The race number appears twice,
// as the folder and as the prefix of the file name.
TEST(RaceFilePathTest, OwnFolderRacesAndTwoDigits) {
    korvant::SeasonState state;
    state.ownFolder = "/Home/Ann/Season";
    EXPECT_EQ(korvant::raceFilePath(state, 7, "qual.txt"),
              "/home/ann/season\\races\\07\\07qual.txt");
    EXPECT_EQ(korvant::raceFilePath(state, 12, "QUAL.TXT"),
              "/home/ann/season\\races\\12\\12qual.txt");
    EXPECT_EQ(korvant::raceFolderPath(state, 7), "/home/ann/season\\races\\07\\");
    EXPECT_EQ(korvant::twoDigits(1), "01");
    EXPECT_EQ(korvant::twoDigits(99), "99");
}

// Takes its argument by value, so the caller's path keeps its slashes.
std::string backslashed(std::string path) {
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

// The calendar step on its own, after a successful start-up up to it.
class CalendarStepTest : public testing::Test {
protected:
    // Fills in by hand the two paths that the step expects to find in the state.
    CalendarStepTest() : graphics(folder.presenter), ctx(folder.clock) {
        ctx.state.ownFolder = folder.root().string();
        ctx.state.gamePath = platform::lowerCase(folder.gamePath());
    }

    // Must stay the first member: the graphics and the context are built from its presenter and
    // clock, and members are initialised in order of declaration.
    SeasonFolder folder;
    screen::Graphics graphics;
    korvant::Context ctx;
};

TEST_F(CalendarStepTest, TakesTheRaceLineOfTheRaceNumber) {
    RaceLineFields second;
    second.event = "Detroit  Grand Prix";
    second.track = "DETROIT";
    second.numbers = "24    45     55     2    1   SW";
    RaceLineFields nowhere;
    nowhere.track = "nowhere";
    // Line 2 looks like a race but is never read as one.
    folder.writeCalendarText("2\r\n" + raceLine({}) + "\r\n" + raceLine(nowhere) + "\r\n" +
                             raceLine(second) + "\r\n");
    folder.addTrack("detroit");
    folder.writeQualifyingReference(2);
    ctx.state.raceNumber = 2;

    korvant::readCalendar(graphics, ctx);

    const korvant::SeasonState& s = ctx.state;
    EXPECT_FALSE(s.stopRequested);
    EXPECT_EQ(s.raceCount, 2);
    // The event name ends at the first double blank, so "Grand Prix" is dropped.
    EXPECT_EQ(s.race.eventName, "Detroit");
    EXPECT_EQ(s.race.trackName, "DETROIT");
    EXPECT_EQ(s.race.carCount, 24);
    EXPECT_EQ(s.race.aiStrength, 45);
    EXPECT_EQ(s.race.realStrength, 55);
    // The race types are stored as tens: 2 in the line becomes 20, and 1 becomes 10.
    EXPECT_EQ(s.race.raceTypeA, 20);
    EXPECT_EQ(s.race.raceTypeB, 10);
    EXPECT_EQ(s.race.direction, 160);
    // The track paths are lower case although the calendar spells the track in capitals.
    const std::string trackFolder =
        backslashed(platform::lowerCase(folder.root().string())) + "\\sim\\tracks\\detroit\\";
    EXPECT_EQ(s.saveFilePath, trackFolder);
    EXPECT_EQ(s.qualResultsPath, trackFolder);
    EXPECT_EQ(s.raceResultsPath, trackFolder);
    // The step replaces the game path set by the fixture with the track's own data file.
    EXPECT_EQ(s.gamePath, trackFolder + "detroit.dat");
    // The root is not passed through backslashed here, since this path keeps the folder's own
    // slashes.
    EXPECT_EQ(s.qualRefPath,
              platform::lowerCase(folder.root().string()) + "\\races\\02\\02qual.txt");
}

// No race number is set, so this relies on a new state standing at race 1, whose line is the
// unterminated one.
TEST_F(CalendarStepTest, AcceptsLineFeedEndsAndLastLineWithoutEnd) {
    folder.writeCalendarText("1\ntitles\n" + raceLine({}));
    folder.addTrack("michigan");
    folder.writeQualifyingReference(1);

    korvant::readCalendar(graphics, ctx);

    EXPECT_EQ(ctx.state.race.trackName, "michigan");
    EXPECT_EQ(ctx.state.race.direction, 96);
    EXPECT_FALSE(ctx.state.stopRequested);
}

}  // namespace
}  // namespace season_test
