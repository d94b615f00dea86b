// korvant.ini's bytes and korvant.cal's lines: decoding, encoding and the damaged forms.
#include "formats/season_files.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/record_lines.h"
#include "support/test_names.h"

namespace {

using formats::RaceLine;
using formats::StateFileStatus;
using testing_support::lineEndingInTrack;
using testing_support::raceLine;
using testing_support::RaceLineFields;

// --- korvant.ini ---

std::string stateBytes(std::uint8_t raceByte, std::string_view path) {
    // The race byte, the length byte and the path are laid out by hand. The length is narrowed to
    // one byte, so it is true only for paths of at most 255 characters; NUL bytes inside the path
    // are kept and counted.
    return std::string(1, static_cast<char>(raceByte)) +
           std::string(1, static_cast<char>(path.size())) + std::string(path);
}

// The byte is the race number plus 80, kept to eight bits: 180 + 80 = 260 gives 4. Going back
// subtracts 80 the same way, so 79 gives -1, which is 255, and 0 gives 176.
TEST(StateFileTest, RaceNumberByteWrapsModulo256) {
    EXPECT_EQ(formats::raceNumberByte(1), 81);
    EXPECT_EQ(formats::raceNumberByte(180), 4);
    EXPECT_EQ(formats::raceNumberFromByte(81), 1);
    EXPECT_EQ(formats::raceNumberFromByte(79), 255);
    EXPECT_EQ(formats::raceNumberFromByte(0), 176);
}

struct RoundTripCase {
    std::uint8_t raceNumber;
    std::string path;
};

// The cast is needed because a std::uint8_t would go to the stream as a character. GoogleTest
// finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of RoundTripCase.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << static_cast<int>(c.raceNumber) << " \"" << c.path << '"';
}

class StateFileRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

// What is written reads back the same, byte for byte, and nothing else is in the file.
TEST_P(StateFileRoundTripTest, DecodesWhatItEncodes) {
    const RoundTripCase& c = GetParam();
    const std::string bytes = formats::encodeStateFile(c.raceNumber, c.path);
    // Bytes built apart from the encoder reveal a mistake that encoder and decoder share, which
    // the round trip alone would let pass. The cast wraps the int sum: 255 + 80 = 335 becomes 79.
    EXPECT_EQ(bytes, stateBytes(static_cast<std::uint8_t>(c.raceNumber + 80), c.path));

    const formats::StateFileReading reading = formats::decodeStateFile(bytes);
    EXPECT_EQ(reading.status, StateFileStatus::Ok);
    EXPECT_EQ(reading.raceNumber, c.raceNumber);
    EXPECT_EQ(reading.gamePath, c.path);
    EXPECT_TRUE(reading.pathComplete);
}

// Some cases sit on a limit: 73 + 6 characters make a path of 79 and 21 + 4 make a name of 25,
// each one short of a refused case below. Race 175 gives byte 255, the last before the wrap.
INSTANTIATE_TEST_SUITE_P(
    States, StateFileRoundTripTest,
    testing::Values(RoundTripCase{1, "c:\\indycar\\indy.exe"},            // 81, 19 and the path
                    RoundTripCase{4, "c:\\indycar\\indy.exe"},            // after the third race
                    RoundTripCase{3, "ic2\\ab.exe"},                      // a length byte of 10
                    RoundTripCase{99, std::string(73, 'a') + "\\x.exe"},  // 79 characters
                    RoundTripCase{175, "sim/abcdefghijklmnopqrstu.exe"},  // a 25-character name
                    RoundTripCase{255, "UPPER\\CASE.EXE"}),               // stored as given
    testing_support::PrintedName());

// The label becomes part of the test's name, so it has to be unique in the list and free of spaces
// and punctuation.
struct DamagedCase {
    const char* label;
    std::string bytes;
    StateFileStatus status;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.label;
}

class StateFileDamagedTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(StateFileDamagedTest, IsRefusedWithItsReason) {
    EXPECT_EQ(formats::decodeStateFile(GetParam().bytes).status, GetParam().status);
}

// PathOf80 and NameOf26 are one character over the limit: 74 + 6 = 80 and 22 + 4 = 26. TwoBytes
// has race 1 and a length of 12 but no byte of path, which is too short, while a path cut later is
// still read. The 90 letters have no separator, so they break the name limit too.
INSTANTIATE_TEST_SUITE_P(
    Damaged, StateFileDamagedTest,
    testing::Values(
        DamagedCase{"Empty", "", StateFileStatus::TooShort},
        DamagedCase{"OneByte", "Q", StateFileStatus::TooShort},
        DamagedCase{"TwoBytes", "Q\x0c", StateFileStatus::TooShort},
        // Byte 80 stands for race 0, which would read the calendar's title line as a race.
        DamagedCase{"RaceZero", stateBytes(80, "sim/indy.exe"), StateFileStatus::BadRace},
        DamagedCase{"PathOf80", stateBytes(83, std::string(74, 'a') + "/x.exe"),
                    StateFileStatus::PathTooLong},
        DamagedCase{"NameOf26", stateBytes(83, "sim/abcdefghijklmnopqrstuv.exe"),
                    StateFileStatus::NameTooLong},
        // The race is checked first, then the path's length, then its name.
        DamagedCase{"RaceBeforeLength", stateBytes(80, std::string(90, 'a')),
                    StateFileStatus::BadRace},
        DamagedCase{"LengthBeforeName", stateBytes(83, std::string(90, 'a')),
                    StateFileStatus::PathTooLong}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.label); });

// A file that ends inside its path gives the bytes there are and says so.
TEST(StateFileTest, PathCutByTheFileEndIsMarkedIncomplete) {
    // Twelve bytes are the two leading ones and ten of the path, while the length byte still says
    // 19. The status stays Ok, so a caller has to look at pathComplete to notice the cut.
    const std::string bytes = stateBytes(81, "c:\\indycar\\indy.exe").substr(0, 12);
    const formats::StateFileReading reading = formats::decodeStateFile(bytes);
    EXPECT_EQ(reading.status, StateFileStatus::Ok);
    EXPECT_EQ(reading.gamePath, "c:\\indycar");
    EXPECT_FALSE(reading.pathComplete);
}

// The path is a terminated text: it ends at a NUL byte, and bytes after the path are not read.
TEST(StateFileTest, PathEndsAtNulAndTrailingBytesAreIgnored) {
    // The explicit 17 keeps the NUL and the junk, since a plain literal would end at the NUL. The
    // length byte counts 12 characters, the NUL and 4 more; all 17 are present, so the path is
    // complete although its text is shorter.
    std::string bytes = stateBytes(82, std::string("sim\\indy.exe\0junk", 17)) + "tail";
    formats::StateFileReading reading = formats::decodeStateFile(bytes);
    EXPECT_EQ(reading.status, StateFileStatus::Ok);
    EXPECT_EQ(reading.raceNumber, 2);
    EXPECT_EQ(reading.gamePath, "sim\\indy.exe");
    EXPECT_TRUE(reading.pathComplete);

    // A name that is too long only past the NUL is not too long.
    bytes = stateBytes(82, std::string("s\\a.exe\0", 8) + std::string(30, 'b'));
    // Up to the NUL the name is a.exe, 5 characters. Counting on to the end would make it 36 and
    // give NameTooLong, so the text has to be cut before its name is measured.
    EXPECT_EQ(formats::decodeStateFile(bytes).status, StateFileStatus::Ok);
}

TEST(StateFileTest, ExeNameIsAfterTheLastSeparator) {
    EXPECT_EQ(formats::exeNameOf("c:\\indycar\\indy.exe"), "indy.exe");
    EXPECT_EQ(formats::exeNameOf("c:\\games/ic2/indy.exe"), "indy.exe");
    EXPECT_EQ(formats::exeNameOf("indy.exe"), "indy.exe");
    EXPECT_EQ(formats::exeNameOf("c:\\indycar\\"), "");
}

// --- korvant.cal, line 1 ---

struct CountCase {
    const char* line;
    formats::RaceCount::Status status;
    // Wider than a byte, so that 256 and -1 are reported as written and not as 0 and 255.
    std::int64_t announced;
};

// 0 to 99 is Ok, 100 to 255 is TooMany, and a number outside a byte is NotAByte. Leading blanks
// and text after the digits are passed over. A line without a number counts as 0 and is Ok, so Ok
// does not prove that a number was there.
TEST(RaceCountTest, ReadsTheNumberAndItsLimits) {
    using Status = formats::RaceCount::Status;
    const CountCase cases[] = {
        {"5\n", Status::Ok, 5},           {"  12 races\n", Status::Ok, 12},
        {"0\n", Status::Ok, 0},           {"99\n", Status::Ok, 99},
        {"100\n", Status::TooMany, 100},  {"255\n", Status::TooMany, 255},
        {"256\n", Status::NotAByte, 256}, {"-1\n", Status::NotAByte, -1},
        {"races\n", Status::Ok, 0},       {"", Status::Ok, 0},
    };
    for (const CountCase& c : cases) {
        const formats::RaceCount count = formats::decodeRaceCount(c.line);
        EXPECT_EQ(count.status, c.status) << c.line;
        EXPECT_EQ(count.announced, c.announced) << c.line;
    }
}

// --- korvant.cal, race lines ---

struct EventCase {
    std::string event;  // columns 4-23 as written
    std::string expected;
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << '"' << c.event << '"';
}

class EventNameTest : public testing::TestWithParam<EventCase> {};

// Single spaces stay in the name; two in a row end it, so "Long Beach  Grand Pr" gives "Long
// Beach". A name that fills all 20 columns has no such pair and is taken whole.
TEST_P(EventNameTest, EndsAtFirstPairOfSpaces) {
    RaceLineFields fields;
    fields.event = GetParam().event;
    EXPECT_EQ(formats::decodeRaceLine(raceLine(fields)).eventName, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Events, EventNameTest,
                         testing::Values(EventCase{"Marlboro 500", "Marlboro 500"},
                                         EventCase{"Long Beach  Grand Pr", "Long Beach"},
                                         EventCase{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
                                         EventCase{"Indy 500 Indianapoli", "Indy 500 Indianapoli"},
                                         EventCase{"", ""}),
                         testing_support::PrintedName());

TEST(EventNameTest, EndsWithTheLine) {
    EXPECT_EQ(formats::decodeRaceLine("  1 Short\n").eventName, "Short");
    EXPECT_EQ(formats::decodeRaceLine("  1").eventName, "");
}

struct TrackCase {
    std::string line;
    RaceLine::TrackStatus status;
    std::string name;
};

void PrintTo(const TrackCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class TrackNameTest : public testing::TestWithParam<TrackCase> {};

// The name is the field up to its first pair of spaces whatever the status; korvant uses it
// only when the status is Ok.
TEST_P(TrackNameTest, ReadsFieldOfTenColumns) {
    const RaceLine race = formats::decodeRaceLine(GetParam().line);
    EXPECT_EQ(race.trackStatus, GetParam().status);
    EXPECT_EQ(race.trackName, GetParam().name);
}

std::string withTrack(std::string_view track) {
    RaceLineFields fields;
    fields.track = track;
    return raceLine(fields);
}

// Ok needs a pair of spaces inside the ten columns, so eight letters are the most a name can have;
// with nine, the one space left stays in the name. The pair is not enough: two dots, or a name
// with a slash, backslash or colon, are Unknown. LineEnded is for lines that stop before the field
// is full.
INSTANTIATE_TEST_SUITE_P(
    Tracks, TrackNameTest,
    testing::Values(
        // "indy" and six spaces.
        TrackCase{withTrack("indy"), RaceLine::TrackStatus::Ok, "indy"},
        TrackCase{withTrack("laguna  x"), RaceLine::TrackStatus::Ok, "laguna"},
        TrackCase{withTrack("abcdefgh"), RaceLine::TrackStatus::Ok, "abcdefgh"},
        TrackCase{withTrack("INDY"), RaceLine::TrackStatus::Ok, "INDY"},
        // Nine letters and one space: no pair of spaces in the field.
        TrackCase{withTrack("abcdefghi"), RaceLine::TrackStatus::Unknown, "abcdefghi "},
        TrackCase{lineEndingInTrack("abcdefghij") + " 28", RaceLine::TrackStatus::Unknown,
                  "abcdefghij"},
        // The line ends at column 30, inside the field.
        TrackCase{lineEndingInTrack("india") + "\n", RaceLine::TrackStatus::LineEnded, "india"},
        TrackCase{"  1 Marlboro 500\n", RaceLine::TrackStatus::LineEnded, ""},
        // A track name names one folder of the tracks folder, nothing above or beside it.
        TrackCase{withTrack(".."), RaceLine::TrackStatus::Unknown, ".."},
        TrackCase{withTrack("..\\..\\x"), RaceLine::TrackStatus::Unknown, "..\\..\\x"},
        TrackCase{withTrack("../etc"), RaceLine::TrackStatus::Unknown, "../etc"},
        TrackCase{withTrack("c:indy"), RaceLine::TrackStatus::Unknown, "c:indy"}),
    testing_support::PrintedName());

struct ValuesCase {
    std::string numbers;  // the line from column 37 on
    // The two race types come out as ten times the number on the line: 15 gives 150 and -3 gives
    // -30. Reading stops at a decimal point before the scaling, so 3.9 gives 30 and not 39.
    std::int32_t carCount, aiStrength, realStrength, raceTypeA, raceTypeB;
    // Steps of 32 counter-clockwise from east: E is 0, NE 32, N 64, and so on to SE at 224. Text
    // that matches no direction gives 0 as well, so it cannot be told from E; small letters do not
    // match, and NWW counts as NW.
    std::uint8_t direction;
};

void PrintTo(const ValuesCase& c, std::ostream* os) {
    *os << '"' << c.numbers << '"';
}

class RaceValuesTest : public testing::TestWithParam<ValuesCase> {};

TEST_P(RaceValuesTest, ReadsDecimalFieldsAndCompass) {
    RaceLineFields fields;
    fields.numbers = GetParam().numbers;
    const RaceLine race = formats::decodeRaceLine(raceLine(fields) + "\n");
    // The first three numbers wrap by 65536: 40000 comes back as -25536, 65537 as 1 and -32769 as
    // 32767.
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
                    ValuesCase{"      abc", 0, 0, 0, 0, 0, 0}),
    testing_support::PrintedName());

TEST(CompassTest, LineEndInsideTheFieldEndsIt) {
    // 66 blanks fill columns 0 to 65, so the text added next starts in the first compass column. A
    // line that stops before that column gives 0.
    std::string line(66, ' ');
    EXPECT_EQ(formats::decodeRaceLine(line + "N\n").direction, 64);
    EXPECT_EQ(formats::decodeRaceLine(line + "SE\n").direction, 224);
    EXPECT_EQ(formats::decodeRaceLine(line + "\n").direction, 0);
    EXPECT_EQ(formats::decodeRaceLine("short").direction, 0);
}

}  // namespace
