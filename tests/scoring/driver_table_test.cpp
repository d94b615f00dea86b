// Loading the race's drivers from the roster, and where the three exchange sorts put equal keys.
#include "scoring/driver_table.h"

#include <gtest/gtest.h>

#include "scoring_fixture.h"
#include "support/record_lines.h"

namespace scoring_test {
namespace {

using korvant::DriverRecord;
using korvant::DriverTable;
using testing_support::rosterText;

// A roster driver line with every rating 100.
std::string rosterLine(int car, std::string_view nameField) {
    return testing_support::driverLine(car, {100, 100, 100, 100, 100, 100, 100, 100}, nameField);
}

class LoadDriverTable : public ScoringTest {
protected:
    // Writes a roster of `driverLines` drivers, the player included: car 7 first, then "Driver_1"
    // with car 11, "Driver_2" with car 12 and so on. Index k in the loaded table thus belongs to
    // "Driver k" with car 10 + k.
    void writeRoster(int driverLines) {
        std::vector<std::string> lines = {rosterLine(7, "Ann_Player         ")};
        for (int k = 1; k < driverLines; ++k) {
            lines.push_back(rosterLine(10 + k, "Driver_" + std::to_string(k) + "   "));
        }
        write("carset/drivers2.txt", rosterText(lines));
    }
};

TEST_F(LoadDriverTable, TakesThePlayerFirstThenTheComputerDriversUpToTheNumberOfCars) {
    struct Case {
        int rosterDrivers;
        int carCount;
        std::size_t loaded;
    };
    // The count of cars includes the player, so 4 cars take 4 of 6 drivers and 1 car takes the
    // player alone. With 3 drivers for 4 cars, all 3 are loaded. A count of 0 or below sets no
    // limit, and 45 records are the most in any case, whether 0 or 60 cars are asked for.
    for (const Case c : {Case{3, 4, 3}, Case{6, 4, 4}, Case{6, 1, 1}, Case{6, 0, 6}, Case{6, -2, 6},
                         Case{50, 0, 45}, Case{50, 60, 45}}) {
        writeRoster(c.rosterDrivers);
        ctx.state.race.carCount = c.carCount;
        ctx.drivers = scoring::loadDriverTable(ctx.state);
        ASSERT_EQ(ctx.drivers.size(), c.loaded) << c.rosterDrivers << " drivers, " << c.carCount;
        EXPECT_EQ(ctx.drivers[0].name, "Ann Player");
        EXPECT_EQ(ctx.drivers[0].carNumber, 7);
        EXPECT_EQ(ctx.drivers[0].racesaveOffset, 821);
        const std::size_t last = c.loaded - 1;
        // With a single driver the last record is the player, already checked above, and there is
        // no "Driver 0" to look for.
        if (last > 0) {
            EXPECT_EQ(ctx.drivers[last].name, "Driver " + std::to_string(last));
            EXPECT_EQ(ctx.drivers[last].carNumber, static_cast<int>(10 + last));
        }
        // The offsets grow by 81 for each record: with 4 loaded, the last has index 3 and 821 +
        // 243 = 1064.
        EXPECT_EQ(ctx.drivers[last].racesaveOffset, static_cast<int>(821 + 81 * last));
    }
}

TEST_F(LoadDriverTable, ReadsNamesCutAtTheFirstSpaceAndStartsEachRecordFromZero) {
    // An underscore stands for a space within a name, and a real space ends it, so "extra" is
    // dropped. A field that starts with a space gives an empty name, but the record and its car
    // number are kept. The third name has 30 characters and is cut to 29.
    write("carset/drivers2.txt",
          rosterText({rosterLine(3, "Jo_van_Dyke      extra"), rosterLine(44, " Blank_Start"),
                      rosterLine(5, "A23456789012345678901234567890")}));
    // Fills the table with more records than the roster has and leaves values in one of them, so
    // that anything carried over would show in the size or in record 1.
    ctx.drivers.assign(45, DriverRecord{});
    ctx.drivers[1].points = 99;
    ctx.drivers[1].qual_time = 1234;
    ctx.drivers = scoring::loadDriverTable(ctx.state);
    ASSERT_EQ(ctx.drivers.size(), 3u);
    EXPECT_EQ(ctx.drivers[0].name, "Jo van Dyke");
    EXPECT_EQ(ctx.drivers[1].name, "");
    EXPECT_EQ(ctx.drivers[1].carNumber, 44);
    EXPECT_EQ(ctx.drivers[1].points, 0);
    EXPECT_EQ(ctx.drivers[1].qual_time, 0u);
    EXPECT_EQ(ctx.drivers[2].name, "A2345678901234567890123456789");
}

// Builds records named by the letters of `names`, with the key given to each.
template <typename Setter>
DriverTable lettered(std::string_view names, Setter set, std::initializer_list<double> keys) {
    DriverTable table;
    // Keys are paired with letters by position and the iterator is not checked, so there must be
    // at least as many keys as letters. A double holds every key used here exactly, the largest
    // 32-bit number included.
    auto key = keys.begin();
    for (char name : names) {
        DriverRecord record;
        record.name = std::string(1, name);
        set(record, *key++);
        table.push_back(record);
    }
    return table;
}

// Joins the one-letter names in table order, so a whole sorting result can be compared as one
// short string.
std::string order(const DriverTable& table) {
    std::string names;
    for (const DriverRecord& record : table) {
        names += record.name;
    }
    return names;
}

TEST(DriverSorts, PutEqualKeysWhereTheirLoopsDo) {
    auto points = [](DriverRecord& r, double v) { r.points = static_cast<std::int16_t>(v); };
    auto lled = [](DriverRecord& r, double v) { r.lled = static_cast<std::int16_t>(v); };
    auto speed = [](DriverRecord& r, double v) { r.qual_speed = static_cast<float>(v); };
    auto time = [](DriverRecord& r, double v) { r.qual_time = static_cast<std::uint32_t>(v); };
    using korvant::QualifyingMode;

    DriverTable t = lettered("WXYZ", points, {10, 20, 10, 30});
    scoring::sortByPoints(t, 0, t.size());
    // Highest first, with equal keys in their old order: Z has 30, X has 20, and W stays before Y
    // at 10 each.
    EXPECT_EQ(order(t), "ZXWY");
    t = lettered("WXYZV", points, {0, 5, 5, 0, 7});
    scoring::sortByPoints(t, 0, t.size());
    EXPECT_EQ(order(t), "VXYWZ");

    t = lettered("WXYZ", lled, {10, 20, 10, 30});
    scoring::sortByLapsLed(t, 0, t.size());
    EXPECT_EQ(order(t), "ZXWY");
    t = lettered("WXYZ", lled, {3, 3, 3, 3});
    scoring::sortByLapsLed(t, 0, t.size());
    EXPECT_EQ(order(t), "WXYZ");

    t = lettered("WXYZ", speed, {200, 200, 200, 200});
    scoring::sortQualifyingOrder(t, 0, t.size(), QualifyingMode::Speed);
    // Equal speeds end up in reverse order, unlike equal points or laps led. Replacing this sort
    // with a stable one would change the order of tied drivers.
    EXPECT_EQ(order(t), "ZYXW");
    t = lettered("WX", speed, {150, 150});
    scoring::sortQualifyingOrder(t, 0, t.size(), QualifyingMode::Speed);
    EXPECT_EQ(order(t), "XW");
    t = lettered("WXYZ", speed, {180, 210, 0, 195.5});
    scoring::sortQualifyingOrder(t, 0, t.size(), QualifyingMode::Speed);
    EXPECT_EQ(order(t), "XZWY");

    t = lettered("WXYZ", time, {40000, 39000, 40000, 39000});
    scoring::sortQualifyingOrder(t, 0, t.size(), QualifyingMode::Time);
    // Times go lowest first and ties keep their order here: X before Z at 39000, then W before Y
    // at 40000.
    EXPECT_EQ(order(t), "XZWY");
    t = lettered("WXY", time, {70000, 4294967295.0, 65536});
    scoring::sortQualifyingOrder(t, 0, t.size(), QualifyingMode::Time);
    // 4294967295 is the largest unsigned 32-bit value and must come last; compared as a signed
    // number it would be -1 and come first.
    EXPECT_EQ(order(t), "YWX");

    // Only the records first to end - 1 move.
    t = lettered("WXYZ", points, {1, 2, 3, 4});
    scoring::sortByPoints(t, 1, 3);
    // Only X and Y, at indexes 1 and 2, change places. W stays in front with the lowest key and Z
    // at the end with the highest, as both lie outside the range.
    EXPECT_EQ(order(t), "WYXZ");
    t = lettered("W", points, {1});
    scoring::sortByPoints(t, 0, 1);
    // An empty range, like the range of one record above, must leave the table as it is.
    scoring::sortByLapsLed(t, 0, 0);
    EXPECT_EQ(order(t), "W");
}

}  // namespace
}  // namespace scoring_test
