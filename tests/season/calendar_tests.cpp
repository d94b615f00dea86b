// Reading the calendar's race line fields and the calendar step on a real season folder.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/text.h"
#include "records/context.h"
#include "screen/graphics.h"
#include "season/calendar.h"
#include "season_folder.h"

namespace season_test {
namespace {

using korvant::TrackField;

struct EventCase {
    std::string event;  // columns 4-23 as written
    std::string expected;
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << '"' << c.event << '"';
}

class EventNameTest : public testing::TestWithParam<EventCase> {};

TEST_P(EventNameTest, EndsAtFirstPairOfSpaces) {
    RaceLineFields fields;
    fields.event = GetParam().event;
    EXPECT_EQ(korvant::readEventName(raceLine(fields)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Events, EventNameTest,
                         testing::Values(EventCase{"Marlboro 500", "Marlboro 500"},
                                         EventCase{"Long Beach  Grand Pr", "Long Beach"},
                                         EventCase{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
                                         EventCase{"Indy 500 Indianapoli", "Indy 500 Indianapoli"},
                                         EventCase{"", ""}));

TEST(EventNameTest, EndsWithTheLine) {
    EXPECT_EQ(korvant::readEventName("  1 Short\n"), "Short");
    EXPECT_EQ(korvant::readEventName("  1"), "");
}

struct TrackCase {
    std::string line;
    TrackField::Status status;
    std::string name;
};

void PrintTo(const TrackCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class TrackNameTest : public testing::TestWithParam<TrackCase> {};

TEST_P(TrackNameTest, ReadsFieldOfTenColumns) {
    const TrackField track = korvant::readTrackName(GetParam().line);
    EXPECT_EQ(track.status, GetParam().status);
    if (GetParam().status == TrackField::Status::Ok) {
        EXPECT_EQ(track.name, GetParam().name);
    }
}

std::string withTrack(std::string_view track) {
    RaceLineFields fields;
    fields.track = track;
    return raceLine(fields);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, TrackNameTest,
    testing::Values(
        // "indy" and six spaces.
        TrackCase{withTrack("indy"), TrackField::Status::Ok, "indy"},
        TrackCase{withTrack("laguna  x"), TrackField::Status::Ok, "laguna"},
        TrackCase{withTrack("abcdefgh"), TrackField::Status::Ok, "abcdefgh"},
        TrackCase{withTrack("INDY"), TrackField::Status::Ok, "INDY"},
        // Nine letters and one space: no pair of spaces in the field.
        TrackCase{withTrack("abcdefghi"), TrackField::Status::Unknown, ""},
        TrackCase{lineEndingInTrack("abcdefghij") + " 28", TrackField::Status::Unknown, ""},
        // The line ends at column 30, inside the field.
        TrackCase{lineEndingInTrack("india") + "\n", TrackField::Status::LineEnded, ""},
        TrackCase{"  1 Marlboro 500\n", TrackField::Status::LineEnded, ""},
        // A track name names one folder of the tracks folder, nothing above or beside it.
        TrackCase{withTrack(".."), TrackField::Status::Unknown, ""},
        TrackCase{withTrack("..\\..\\x"), TrackField::Status::Unknown, ""},
        TrackCase{withTrack("../etc"), TrackField::Status::Unknown, ""},
        TrackCase{withTrack("c:indy"), TrackField::Status::Unknown, ""}));

struct ValuesCase {
    std::string numbers;  // the line from column 37 on
    std::int32_t carCount, aiStrength, realStrength, raceTypeA, raceTypeB;
    std::uint8_t direction;
};

void PrintTo(const ValuesCase& c, std::ostream* os) {
    *os << '"' << c.numbers << '"';
}

class RaceValuesTest : public testing::TestWithParam<ValuesCase> {};

TEST_P(RaceValuesTest, ReadsDecimalFieldsAndCompass) {
    RaceLineFields fields;
    fields.numbers = GetParam().numbers;
    korvant::RaceEntry race;
    korvant::readRaceValues(raceLine(fields) + "\n", race);
    EXPECT_EQ(race.carCount, GetParam().carCount);
    EXPECT_EQ(race.aiStrength, GetParam().aiStrength);
    EXPECT_EQ(race.realStrength, GetParam().realStrength);
    EXPECT_EQ(race.raceTypeA, GetParam().raceTypeA);
    EXPECT_EQ(race.raceTypeB, GetParam().raceTypeB);
    EXPECT_EQ(race.direction, GetParam().direction);
}

// Columns from 37: carCount 37, aiStrength 43, realStrength 50, raceTypeA 57, raceTypeB 62,
// direction 66-68.
INSTANTIATE_TEST_SUITE_P(
    Values, RaceValuesTest,
    testing::Values(ValuesCase{"28    50     60     15   2   NW", 28, 50, 60, 150, 20, 96},
                    ValuesCase{"  26  +45    -10    1    1   SE", 26, 45, -10, 10, 10, 224},
                    ValuesCase{"33    40     70     3    -3  N", 33, 40, 70, 30, -30, 64},
                    ValuesCase{"33    40     70     3    3   NE", 33, 40, 70, 30, 30, 32},
                    ValuesCase{"33    40     70     3    3   SW", 33, 40, 70, 30, 30, 160},
                    ValuesCase{"33    40     70     3    3   W", 33, 40, 70, 30, 30, 128},
                    ValuesCase{"33    40     70     3    3   S", 33, 40, 70, 30, 30, 192},
                    ValuesCase{"33    40     70     3    3   E", 33, 40, 70, 30, 30, 0},
                    ValuesCase{"33    40     70     3    3   ne", 33, 40, 70, 30, 30, 0},
                    ValuesCase{"33    40     70     3    3   X", 33, 40, 70, 30, 30, 0},
                    ValuesCase{"33    40     70     3    3", 33, 40, 70, 30, 30, 0},
                    ValuesCase{"33x   4a     7      3.9  3   NWW", 33, 4, 7, 30, 30, 96},
                    // Signed 16-bit fields wrap; no digits read as 0.
                    ValuesCase{"40000 65537  -1     0    0   E", -25536, 1, -1, 0, 0, 0},
                    ValuesCase{"32767 -32768 -32769 0    0   E", 32767, -32768, 32767, 0, 0, 0},
                    ValuesCase{"      abc", 0, 0, 0, 0, 0, 0}));

TEST(CompassTest, LineEndInsideTheFieldEndsIt) {
    std::string line(66, ' ');
    EXPECT_EQ(korvant::readDirection(line + "N\n"), 64);
    EXPECT_EQ(korvant::readDirection(line + "SE\n"), 224);
    EXPECT_EQ(korvant::readDirection(line + "\n"), 0);
    EXPECT_EQ(korvant::readDirection("short"), 0);
}

TEST(RaceFilePathTest, OwnFolderRacesAndTwoDigits) {
    korvant::SeasonState state;
    state.ownFolder = "/Home/Ann/Season";
    EXPECT_EQ(korvant::raceFilePath(state, 7, "qual.txt"),
              "/home/ann/season\\races\\07\\07qual.txt");
    EXPECT_EQ(korvant::raceFilePath(state, 12, "QUAL.TXT"),
              "/home/ann/season\\races\\12\\12qual.txt");
    EXPECT_EQ(korvant::twoDigits(1), "01");
    EXPECT_EQ(korvant::twoDigits(99), "99");
}

std::string backslashed(std::string path) {
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

// The calendar step on its own, after a successful start-up up to it.
class CalendarStepTest : public testing::Test {
protected:
    CalendarStepTest() : graphics(folder.presenter), ctx(graphics, folder.clock) {
        ctx.state.ownFolder = folder.root().string();
        ctx.state.gamePath = platform::lowerCase(folder.gamePath());
    }

    SeasonFolder folder;
    screen::Graphics graphics;
    korvant::Context ctx;
};

TEST_F(CalendarStepTest, TakesTheRaceLineOfTheRaceNumber) {
    RaceLineFields second;
    second.event = "Detroit  Grand Prix";
    second.track = "DETROIT";
    second.numbers = "24    45     55     2    1   SW";
    // Line 2 looks like a race but is never read as one.
    folder.writeCalendarText("2\r\n" + raceLine({}) + "\r\n" + withTrack("nowhere") + "\r\n" +
                             raceLine(second) + "\r\n");
    folder.addTrack("detroit");
    folder.writeQualifyingReference(2);
    ctx.state.raceNumber = 2;

    korvant::readCalendar(ctx);

    const korvant::SeasonState& s = ctx.state;
    EXPECT_FALSE(s.stopRequested);
    EXPECT_EQ(s.raceCount, 2);
    EXPECT_EQ(s.race.eventName, "Detroit");
    EXPECT_EQ(s.race.trackName, "DETROIT");
    EXPECT_EQ(s.race.carCount, 24);
    EXPECT_EQ(s.race.aiStrength, 45);
    EXPECT_EQ(s.race.realStrength, 55);
    EXPECT_EQ(s.race.raceTypeA, 20);
    EXPECT_EQ(s.race.raceTypeB, 10);
    EXPECT_EQ(s.race.direction, 160);
    // The track paths are lower case although the calendar spells the track in capitals.
    const std::string trackFolder =
        backslashed(platform::lowerCase(folder.root().string())) + "\\sim\\tracks\\detroit\\";
    EXPECT_EQ(s.saveFilePath, trackFolder);
    EXPECT_EQ(s.qualResultsPath, trackFolder);
    EXPECT_EQ(s.raceResultsPath, trackFolder);
    EXPECT_EQ(s.gamePath, trackFolder + "detroit.dat");
    EXPECT_EQ(s.qualRefPath,
              platform::lowerCase(folder.root().string()) + "\\races\\02\\02qual.txt");
}

TEST_F(CalendarStepTest, AcceptsLineFeedEndsAndLastLineWithoutEnd) {
    folder.writeCalendarText("1\ntitles\n" + raceLine({}));
    folder.addTrack("michigan");
    folder.writeQualifyingReference(1);

    korvant::readCalendar(ctx);

    EXPECT_EQ(ctx.state.race.trackName, "michigan");
    EXPECT_EQ(ctx.state.race.direction, 96);
    EXPECT_FALSE(ctx.state.stopRequested);
}

}  // namespace
}  // namespace season_test
