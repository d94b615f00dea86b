// The grid: new lap times in both modes, written only at the records' offsets of racesave.bin,
// the report in grid order, and the cases where no grid can be written.
#include "scoring/qualifying_grid.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "scoring_fixture.h"
#include "support/test_names.h"

namespace scoring_test {
namespace {

using korvant::QualifyingMode;

struct GridDriver {
    std::string name;
    double value;  // speed in speed mode, time in time mode (the player's simulator value)
};

// One row of the table below. The first driver is the player, whose lap is the only one taken from
// playerLap. The expected times are the full values, which may need more than 16 bits.
struct GridCase {
    const char* what;
    QualifyingMode mode;
    int strength;
    unsigned playerLap;  // the simulator's lap time of the player in racesave.bin
    std::vector<GridDriver> drivers;
    std::vector<std::uint32_t> times;  // expected qual_time of each, in table order
    float playerSpeed;                 // expected player's speed afterwards (speed mode)
};

// GoogleTest finds this function through the type of its argument, so it must stay in the same
// namespace as GridCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GridCase& c, std::ostream* out) {
    *out << c.what;
}

class Grid : public ScoringTest {
protected:
    // Called by the tests themselves and not by GoogleTest, whose own hook is spelled SetUp. It
    // may be called several times in one test to start again with fresh drivers and a fresh saved
    // game.
    void setUp(const GridCase& c, const std::vector<unsigned>& simulatorLaps) {
        ctx.state.qualifyingMode = c.mode;
        ctx.state.race.aiStrength = c.strength;
        // Replaces every record, so nothing computed by an earlier call in the same test remains.
        ctx.drivers.assign(c.drivers.size(), korvant::DriverRecord{});
        for (std::size_t i = 0; i < c.drivers.size(); ++i) {
            korvant::DriverRecord& d = ctx.drivers[i];
            d.name = c.drivers[i].name;
            // The records begin at 821 and are 81 bytes apart: driver 0 is at 821, driver 1 at 902
            // and driver 2 at 983.
            d.racesaveOffset = static_cast<std::int32_t>(821 + 81 * i);
            // Only the value that belongs to the mode is filled in. In speed mode the time stays 0
            // until the grid is computed, which a later test uses to see that nothing was
            // computed.
            if (c.mode == QualifyingMode::Speed) {
                d.qual_speed = static_cast<float>(c.drivers[i].value);
            } else {
                d.qual_time = static_cast<std::uint32_t>(c.drivers[i].value);
            }
        }
        write("track/racesave.bin", racesaveBytes(simulatorLaps));
    }
};

class GridTimes : public Grid, public ::testing::WithParamInterface<GridCase> {};

// The saved game is compared as a whole with one built from the expected laps, so a byte changed
// outside the records' time fields fails just like a wrong time.
TEST_P(GridTimes, AreWrittenAsTheirLowSixteenBitsAtEachOffsetAndNowhereElse) {
    const GridCase& c = GetParam();
    // Every driver but the player starts with this lap in the saved game. The cases without a real
    // speed or time expect to find it again as the driver's time.
    std::vector<unsigned> laps(c.drivers.size(), 41234);
    laps[0] = c.playerLap;
    setUp(c, laps);
    ASSERT_TRUE(computeGrid(true));
    std::vector<unsigned> written;
    for (std::size_t i = 0; i < c.times.size(); ++i) {
        EXPECT_EQ(ctx.drivers[i].qual_time, c.times[i]) << "driver " << i;
        // The table keeps the full time while the file has room for its low 16 bits only: 72361 is
        // stored as 72361 - 65536 = 6825, and 65536 as 0.
        written.push_back(c.times[i] & 0xFFFF);
    }
    EXPECT_EQ(read("track/racesave.bin"), racesaveBytes(written));
    if (c.mode == QualifyingMode::Speed) {
        EXPECT_EQ(ctx.drivers[0].qual_speed, c.playerSpeed);
    }
    EXPECT_TRUE(presenter.boxes().empty());
}

// The strength changes the player's value only, by the factor (200 - strength) / 100: at 110 the
// speed falls to 90 percent, at 90 the time grows to 110 percent, 60000 becoming 66000. Fractions
// are cut off and not rounded, as 72361.8 giving 72361 shows.
INSTANTIATE_TEST_SUITE_P(
    Table, GridTimes,
    ::testing::Values(
        // c = 40000 x 180 / 3600 = 2000; each driver drives the lap 3600 x c at its speed.
        GridCase{"speed, strength 100",
                 QualifyingMode::Speed,
                 100,
                 40000,
                 {{"Ann Player", 180.0}, {"Bo Racer", 200.0}, {"Cy Fast", 160.0}},
                 {40000, 36000, 45000},
                 180.0f},
        // The player's speed becomes 90 x 180 / 100 = 162: 7200000 / 162 = 44444.4.
        GridCase{"speed, strength 110",
                 QualifyingMode::Speed,
                 110,
                 40000,
                 {{"Ann Player", 180.0}, {"Bo Racer", 200.0}},
                 {44444, 36000},
                 162.0f},
        // 7200000 / 99.5 = 72361.8: past 16 bits, written as 72361 - 65536.
        GridCase{"speed, a slow driver",
                 QualifyingMode::Speed,
                 100,
                 40000,
                 {{"Ann Player", 180.0}, {"Dee Slow", 99.5}},
                 {40000, 72361},
                 180.0f},
        // A driver without a real speed keeps the simulator's 41234.
        GridCase{"speed, no real speed",
                 QualifyingMode::Speed,
                 100,
                 40000,
                 {{"Ann Player", 180.0}, {"Bo Racer", 200.0}, {"No Reference", 0.0}},
                 {40000, 36000, 41234},
                 180.0f},
        GridCase{"time, strength 90",
                 QualifyingMode::Time,
                 90,
                 12345,
                 {{"Ann Player", 60000}, {"Bo Racer", 58000}, {"Cy Long", 70000}},
                 {66000, 58000, 70000},
                 0.0f},
        // A driver without a real time keeps the simulator's 41234 rather than taking pole.
        GridCase{"time, no real time",
                 QualifyingMode::Time,
                 100,
                 12345,
                 {{"Ann Player", 60000}, {"Bo Racer", 58000}, {"No Reference", 0}},
                 {60000, 58000, 41234},
                 0.0f},
        GridCase{"time, strength 100 and 65536 or more",
                 QualifyingMode::Time,
                 100,
                 12345,
                 {{"Ann Player", 65536}, {"Bo Racer", 131071}},
                 {65536, 131071},
                 0.0f},
        // 83456 x 133 / 100 = 110996.48.
        GridCase{"time, strength 67",
                 QualifyingMode::Time,
                 67,
                 12345,
                 {{"Ann Player", 83456}},
                 {110996},
                 0.0f}),
    testing_support::PrintedName());

// A report row: "%-2d" position, five blanks, the name in 25, fourteen blanks, then the values.
std::string row(int position, std::string name, std::string_view values) {
    // The position and the name are filled up with blanks to fixed widths, and resize would also
    // cut a name longer than 25 characters.
    std::string text = std::to_string(position);
    text.resize(2, ' ');
    name.resize(25, ' ');
    return text + "     " + name + std::string(14, ' ') + std::string(values) + "\n";
}

// The drivers are entered out of order, so the report has to sort them. The saved laps 1, 2 and 3
// would beat every computed time if one of them found its way into the grid.
TEST_F(Grid, ReportListsTheGridOrderWithSpeedsAndTimes) {
    setUp({"",
           QualifyingMode::Speed,
           100,
           40000,
           {{"Ann Player", 180.0}, {"Dee Slow", 99.5}, {"Bo Racer", 200.0}, {"Cy Fast", 160.0}},
           {},
           0.0f},
          {40000, 1, 2, 3});
    ASSERT_TRUE(computeGrid(true));
    const std::string expected =
        "\t\tQualifying order in Race No 03 at indy track\n\n"
        "Pos.  Driver                                qual_speed    qual_time\n" +
        std::string(69, '-') + "\n" + row(1, "Bo Racer", "200.000       36.000") +
        row(2, "Ann Player", "180.000       40.000") + row(3, "Cy Fast", "160.000       45.000") +
        row(4, "Dee Slow", " 99.500       72.361");
    EXPECT_EQ(scoring::qualifyingReportText(ctx.state, ctx.qualifyingOrder), expected);
    EXPECT_EQ(read("03qual_r.stn"), withCrLf(expected));
    // The sorted list is separate from the drivers' table, whose order has to stay because its
    // first entry is the player.
    EXPECT_EQ(ctx.qualifyingOrder[0].name, "Bo Racer");
    EXPECT_EQ(ctx.drivers[0].name, "Ann Player");  // the main table keeps roster order
}

// Bo Racer's 69536 is 4000 in its low 16 bits, which would put him on pole. Both the order and the
// printed time must therefore come from the full value.
TEST_F(Grid, TimeModeReportShowsTheFullTime) {
    setUp({"",
           QualifyingMode::Time,
           100,
           0,
           {{"Ann Player", 60500}, {"Bo Racer", 65536 + 4000}},
           {},
           0.0f},
          {1, 2});
    // An existing report has to be replaced completely, with nothing of the old text left.
    write("03qual_r.stn", "an older report\r\n");
    ASSERT_TRUE(computeGrid(true));
    const std::string expected =
        "\t\tQualifying order in Race No 03 at indy track\n\n"
        "Pos.  Driver                                qual_time\n" +
        std::string(53, '-') + "\n" + row(1, "Ann Player", " 60.500") +
        row(2, "Bo Racer", " 69.536");
    EXPECT_EQ(read("03qual_r.stn"), withCrLf(expected));
    // The report is the only file of the program's own that may remain, so a temporary file left
    // behind would fail here.
    EXPECT_EQ(ownFiles(), std::vector<std::string>{"03qual_r.stn"});
}

// Strength 90 makes the player's 60000 a 66000 and puts him behind Bo Racer, so the new report
// cannot be mistaken for one with unadjusted times.
TEST_F(Grid, AFailureAtAnyFileCallKeepsTheOldReportAndIsReported) {
    const GridCase c{
        "", QualifyingMode::Time, 90, 0, {{"Ann Player", 60000}, {"Bo Racer", 61000}}, {}, 0.0f};
    const std::string expected =
        "\t\tQualifying order in Race No 03 at indy track\n\n"
        "Pos.  Driver                                qual_time\n" +
        std::string(53, '-') + "\n" + row(1, "Bo Racer", " 61.000") +
        row(2, "Ann Player", " 66.000");
    tryEveryFault(
        [&] {
            // Each attempt needs the unadjusted times and the old report again, since the attempt
            // before may have changed both.
            setUp(c, {1, 2});
            write("03qual_r.stn", "old report\r\n");
        },
        [&] { return computeGrid(true); },
        [&](bool succeeded) {
            EXPECT_EQ(read("03qual_r.stn"), succeeded ? withCrLf(expected) : "old report\r\n");
            // The saved game is checked only after a success, where the player's 66000 is stored
            // as 464. For a failure the promise tested here concerns the report.
            if (succeeded) {
                EXPECT_EQ(read("track/racesave.bin"), racesaveBytes({66000 & 0xFFFF, 61000}));
            }
            EXPECT_EQ(ownFiles(), std::vector<std::string>{"03qual_r.stn"});
        });
}

// Two refusals that must leave everything untouched. The argument false stands for a player's line
// that was not found; the second call passes true, so that the strength alone is the reason.
TEST_F(Grid, IsNotWrittenWithoutThePlayersLineOrWithStrengthOf200OrMore) {
    const GridCase c{
        "",  QualifyingMode::Speed, 100, 40000, {{"Ann Player", 180.0}, {"Bo Racer", 200.0}}, {},
        0.0f};
    setUp(c, {40000, 41234});
    const std::string saved = read("track/racesave.bin");

    presenter.pushKeys("  ");
    EXPECT_FALSE(computeGrid(false));
    // At 200 the factor (200 - strength) / 100 reaches zero, which would leave the player without
    // any speed or time.
    ctx.state.race.aiStrength = 200;
    EXPECT_FALSE(computeGrid(true));

    ASSERT_EQ(presenter.boxes().size(), 2u);
    // The references below point into this copy, so it has to live until the end of the test.
    const std::vector<ShownBox> boxes = presenter.boxes();
    const ShownBox& notFound = boxes[0];
    EXPECT_EQ(notFound.title, "Error !!!");
    EXPECT_EQ(notFound.lines[1], platform::withHostSeparators("track\\03qual.stn"));
    EXPECT_EQ(notFound.line2Colour, screen::red);
    EXPECT_NE(notFound.lines[2].find("'Ann Player'"), std::string::npos) << notFound.lines[2];
    const ShownBox& strength = boxes[1];
    EXPECT_EQ(strength.lines[1], "AI cars strength is 200, it must be below 200 !");
    EXPECT_EQ(read("track/racesave.bin"), saved);
    EXPECT_FALSE(exists("03qual_r.stn"));
    // The drivers are as setUp left them: the speed is not adjusted and no time has been computed.
    EXPECT_EQ(ctx.drivers[0].qual_speed, 180.0f);
    EXPECT_EQ(ctx.drivers[1].qual_time, 0u);
}

// Three failures follow one another, each with one queued key and one box, so the boxes are
// checked at the end in the order of the calls.
TEST_F(Grid, FilesThatCannotBeUsedAreNamedAndNothingIsLost) {
    const GridCase c{
        "", QualifyingMode::Time, 100, 0, {{"Ann Player", 60000}, {"Bo Racer", 61000}}, {}, 0.0f};
    // A saved game too short for the second record's two bytes is left as it is.
    setUp(c, {1});
    // The file ends after 903 bytes. The second record begins at 902, so only one of the two bytes
    // of its time would fit, and the first record must not be written either.
    write("track/racesave.bin", racesaveBytes({1}, 821 + 81 + 1));
    const std::string shortSave = read("track/racesave.bin");
    presenter.pushKeys("   ");
    EXPECT_FALSE(computeGrid(true));
    EXPECT_EQ(read("track/racesave.bin"), shortSave);

    ctx.state.saveFilePath = "track\\missing.bin";
    EXPECT_FALSE(computeGrid(true));
    EXPECT_FALSE(exists("03qual_r.stn"));

    // A report that cannot be replaced stays as it was.
    ctx.state.saveFilePath = "track\\racesave.bin";
    // Starts again with a complete saved game, so that the report is the only file that can make
    // this call fail.
    setUp(c, {1, 2});
    write("03qual_r.stn", "old report\r\n");
    testing_support::makeReadOnly(temp / "03qual_r.stn");
    EXPECT_FALSE(computeGrid(true));
    EXPECT_EQ(read("03qual_r.stn"), "old report\r\n");
    EXPECT_EQ(ownFiles(), std::vector<std::string>{"03qual_r.stn"});

    ASSERT_EQ(presenter.boxes().size(), 3u);
    // The short file gets its own wording: it exists and can be read, but it does not fit the
    // drivers of this race.
    EXPECT_EQ(presenter.boxes()[0].lines[0], "The following file is no saved game of this race:");
    EXPECT_EQ(presenter.boxes()[0].lines[1], platform::withHostSeparators("track\\racesave.bin"));
    EXPECT_EQ(presenter.boxes()[1].lines[1], platform::withHostSeparators("track\\missing.bin"));
    EXPECT_EQ(presenter.boxes()[2].lines[1], "03qual_r.stn");
    for (const ShownBox& box : presenter.boxes()) {
        EXPECT_EQ(box.title, "Error !!!");
        EXPECT_EQ(box.line2Colour, screen::red);
    }
}

}  // namespace
}  // namespace scoring_test
