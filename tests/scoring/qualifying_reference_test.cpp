// The player's qualifying from the simulator's NNqual.stn (and the mode it decides) and the
// computer drivers' real qualifying from the race's reference file.
#include "scoring/qualifying_reference.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/fault_seam.h"
#include "scoring_fixture.h"
#include "season/scoring_steps.h"

namespace scoring_test {
namespace {

// The tests share one table of four drivers in which index 0 is the player and 1 to 3 are computer
// drivers; the readers fill qual_speed, qual_time and realQualPos of these records in place.
class QualifyingReaders : public ScoringTest {
protected:
    // The names overlap: "Al" is contained in "Al Unser", which stands before it. A line about Al
    // Unser matches both, so the order of the table decides who gets it.
    QualifyingReaders() {
        ctx.drivers.assign(4, korvant::DriverRecord{});
        const char* names[] = {"Ann Player", "Bo Racer", "Al Unser", "Al"};
        for (std::size_t i = 0; i < 4; ++i) {
            ctx.drivers[i].name = names[i];
        }
    }

    // A line of the simulator's results with the name at 5 and the value at `column`.
    static std::string simulatorLine(std::string_view name, std::size_t column,
                                     std::string_view value) {
        // The name goes in first and the value after it; the tests pass 49 for a speed and 47 for
        // a time, whose text begins with a blank before the minutes.
        return placed(placed(" 1", 5, name), column, value) + "\r\n";
    }
    // A reference line: position at 1, name at 4, value at 27.
    static std::string referenceLine(int position, std::string_view name, std::string_view value) {
        return placed(placed(" " + std::to_string(position), 4, name), 27, value) + "\r\n";
    }
};

TEST_F(QualifyingReaders, PlayerSpeedAndTimeAreReadFromTheFirstLineWithTheName) {
    // The second Ann Player line holds another speed, so a reader that took the last match would
    // give 150.0. The closing Time line comes after the player's line and leaves the mode at
    // Speed.
    write("track/03qual.stn", "Qualifying results\r\n" + simulatorLine("Bo Racer", 49, "201.5") +
                                  simulatorLine("Ann Player", 49, "180.123456") +
                                  simulatorLine("Ann Player", 49, "150.0") + "Time\r\n");
    EXPECT_TRUE(scoring::readPlayerQualifying(ctx.state, ctx.drivers).found);
    EXPECT_EQ(ctx.state.qualifyingMode, korvant::QualifyingMode::Speed);
    EXPECT_EQ(ctx.drivers[0].qual_speed, 180.123456f);
    EXPECT_EQ(ctx.drivers[0].qual_time, 0u);

    // With Time in the header before the player's line, the value is minutes and seconds: 1:23.456
    // is 60000 + 23456 = 83456 milliseconds.
    write("track/03qual.stn",
          "Pos  Driver       Time\r\n" + simulatorLine("Ann Player", 47, " 1:23.456"));
    EXPECT_TRUE(scoring::readPlayerQualifying(ctx.state, ctx.drivers).found);
    EXPECT_EQ(ctx.state.qualifyingMode, korvant::QualifyingMode::Time);
    EXPECT_EQ(ctx.drivers[0].qual_time, 83456u);

    // Once in time mode the run stays there, though no line says "Time" any more.
    write("track/03qual.stn", simulatorLine("Ann Player", 47, " 0:20.001"));
    EXPECT_TRUE(scoring::readPlayerQualifying(ctx.state, ctx.drivers).found);
    EXPECT_EQ(ctx.state.qualifyingMode, korvant::QualifyingMode::Time);
    // 20000 and not 20001: the expectation holds the conversion's own result for 20.001 seconds,
    // so a change in its rounding shows here.
    EXPECT_EQ(ctx.drivers[0].qual_time, 20000u);
}

TEST_F(QualifyingReaders, MissingPlayerLineIsReportedAndLeavesThePlayerAlone) {
    // A speed that is not zero shows whether a failed search clears the record. Ann Racer shares
    // no more than the first name, which is not enough for a match.
    ctx.drivers[0].qual_speed = 1.5f;
    write("track/03qual.stn", simulatorLine("Ann Racer", 49, "180.0") + "Time\r\n");
    EXPECT_FALSE(scoring::readPlayerQualifying(ctx.state, ctx.drivers).found);
    EXPECT_EQ(ctx.drivers[0].qual_speed, 1.5f);
    EXPECT_EQ(ctx.drivers[0].qual_time, 0u);

    // A missing file also gives found as false, like a missing line; the error code carries the
    // reason.
    ctx.state.qualResultsPath = "track/missing.stn";
    const scoring::QualifyingRead missing = scoring::readPlayerQualifying(ctx.state, ctx.drivers);
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.error, ENOENT);
}

TEST_F(QualifyingReaders, ASimulatorsFileThatCannotBeReadGivesTheSystemsErrorAndItsBox) {
    write("track/03qual.stn",
          simulatorLine("Bo Racer", 49, "201.5") + simulatorLine("Ann Player", 49, "180.0"));
    for (const platform::FileCall kind : {platform::FileCall::Open, platform::FileCall::Read}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The first call of the kind fails, and fired() proves that the reader reached it. The
        // object lives for one round, so the read after the loop runs without a fault.
        const platform::FaultInjection fault(kind, 1);
        const scoring::QualifyingRead read = scoring::readPlayerQualifying(ctx.state, ctx.drivers);
        EXPECT_TRUE(fault.fired());
        EXPECT_FALSE(read.read());
        EXPECT_EQ(read.error, EIO);
    }
    const scoring::QualifyingRead whole = scoring::readPlayerQualifying(ctx.state, ctx.drivers);
    EXPECT_TRUE(whole.read());
    EXPECT_TRUE(whole.found);

    // The key is queued before the box is shown, since the box waits for one.
    presenter.pushKeys(" ");
    korvant::showUnreadableQualifying(graphics, ctx.state.qualResultsPath, EIO);
    ASSERT_EQ(presenter.boxes().size(), 1u);
    EXPECT_EQ(
        presenter.boxes()[0],
        testing_support::messageBox(
            "Error !!!", screen::red,
            "The following file (game qualifying) could not be read:", "track\\03qual.stn",
            "Reason: Input/output error - no grid was computed", "Press any key to continue"));
}

TEST_F(QualifyingReaders, ReferenceLinesGoToTheFirstDriverNamedInThem) {
    write("races/03/03qual.txt",
          "Pos Driver                 Speed\r\n" + referenceLine(1, "Al Unser", "225.5") +
              referenceLine(2, "Bo Racer and Al", "219.25") +
              referenceLine(3, "Ann Player", "300.0") + referenceLine(4, "Not Raced", "190.0") +
              referenceLine(5, "Bo Racer", "99.5"));
    scoring::readRealQualifying(ctx.state, ctx.drivers);
    const korvant::DriverTable& d = ctx.drivers;
    EXPECT_EQ(d[0].qual_speed, 0.0f);  // the player is never matched here
    EXPECT_EQ(d[0].realQualPos, 0);
    EXPECT_EQ(d[1].qual_speed, 99.5f);  // the last line naming a driver counts
    EXPECT_EQ(d[1].realQualPos, 5);
    EXPECT_EQ(d[2].qual_speed, 225.5f);
    EXPECT_EQ(d[2].realQualPos, 1);
    EXPECT_EQ(d[3].qual_speed, 0.0f);  // "Al" comes after "Al Unser" and "Bo Racer"
    EXPECT_EQ(d[3].realQualPos, 0);

    // "Al" first in the table takes Al Unser's line.
    std::swap(ctx.drivers[2].name, ctx.drivers[3].name);
    ctx.state.qualifyingMode = korvant::QualifyingMode::Time;
    // In time mode the same column holds a time: 59.5 without minutes is 59500 milliseconds.
    write("races/03/03qual.txt",
          referenceLine(1, "Al Unser", " 0:32.001") + referenceLine(2, "Bo Racer", "59.5"));
    scoring::readRealQualifying(ctx.state, ctx.drivers);
    EXPECT_EQ(d[2].qual_time, 32000u);
    EXPECT_EQ(d[2].realQualPos, 1);
    // Index 3 is Al Unser after the swap; that line was already taken by the shorter name.
    EXPECT_EQ(d[3].qual_time, 0u);
    EXPECT_EQ(d[1].qual_time, 59500u);
}

// A reference that names no computer driver of the race holds no real qualifying, and one
// that cannot be read is never an empty one: each says so, the records as they were.
TEST_F(QualifyingReaders, AReferenceWithoutADriversLineOrUnreadableIsReported) {
    using Status = scoring::ReferenceReading::Status;
    struct Case {
        const char* label;
        std::string text;
        bool failRead;
        Status expected;
    };
    const Case cases[] = {
        {"empty", "", false, Status::NoDriverNamed},
        {"headers and others", "Pos Driver  Speed\r\n" + referenceLine(1, "Not Raced", "190.0"),
         false, Status::NoDriverNamed},
        {"the player alone", referenceLine(1, "Ann Player", "300.0"), false, Status::NoDriverNamed},
        {"one driver", referenceLine(1, "Bo Racer", "200.0"), false, Status::Read},
        {"a failing read", referenceLine(1, "Bo Racer", "200.0"), true, Status::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write("races/03/03qual.txt", c.text);
        // Declared outside the block so that the fault ends before the result is checked.
        scoring::ReferenceReading reading;
        {
            // A count of 0 makes no call fail, so the readable cases run through the same code as
            // the failing one.
            const platform::FaultInjection fault(platform::FileCall::Read, c.failRead ? 1 : 0);
            reading = scoring::readRealQualifying(ctx.state, ctx.drivers);
        }
        EXPECT_EQ(reading.status, c.expected);
        EXPECT_EQ(reading.error, c.failRead ? EIO : 0);
    }
    ctx.state.qualRefPath = "races/03/missing.txt";
    EXPECT_EQ(scoring::readRealQualifying(ctx.state, ctx.drivers).error, ENOENT);
}

}  // namespace
}  // namespace scoring_test
