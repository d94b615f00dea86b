#include "scoring/driver_table.h"

#include "formats/fields.h"
#include "formats/qualifying_files.h"
#include "formats/simulator_setup.h"
#include "platform/files.h"

namespace scoring {
namespace {

// The number of records a race may load: its number of cars when that is 1 or more, and
// never more than the table holds.
std::size_t recordLimit(std::int32_t carCount) {
    if (carCount >= 1 && static_cast<std::size_t>(carCount) < korvant::driverTableSize) {
        return static_cast<std::size_t>(carCount);
    }
    return korvant::driverTableSize;
}

korvant::DriverRecord recordFromRosterLine(const std::string& line, std::size_t index) {
    korvant::DriverRecord record;
    record.carNumber = static_cast<std::int16_t>(formats::roster::carNumber(line));
    record.name = formats::roster::driverName(line);
    record.racesaveOffset = formats::racesaveOffset(index);
    return record;
}

}  // namespace

korvant::DriverTable loadDriverTable(const korvant::SeasonState& state) {
    korvant::DriverTable drivers;
    platform::File file = platform::File::open(state.carSetFolder + formats::roster::fileName,
                                               platform::OpenKind::Read, platform::FileMode::Text);
    if (!file) {
        return drivers;  // checked at start-up; an empty table then finds no player's line
    }
    formats::skipLines(file, formats::roster::headerLines, korvant::lineBufferSize);
    const std::size_t limit = recordLimit(state.race.carCount);
    std::string line;
    while (drivers.size() < limit && file.readLine(line, korvant::lineBufferSize)) {
        drivers.push_back(recordFromRosterLine(line, drivers.size()));
    }
    return drivers;
}

void sortByPoints(korvant::DriverTable& table, std::size_t first, std::size_t end) {
    sortStablyDownward(table, first, end,
                       [](const korvant::DriverRecord& record) { return record.points; });
}

void sortByLapsLed(korvant::DriverTable& table, std::size_t first, std::size_t end) {
    sortStablyDownward(table, first, end,
                       [](const korvant::DriverRecord& record) { return record.lled; });
}

void sortQualifyingOrder(korvant::DriverTable& table, std::size_t first, std::size_t end,
                         korvant::QualifyingMode mode) {
    if (mode == korvant::QualifyingMode::Time) {
        sortDownward(table, first, end,
                     [](const korvant::DriverRecord& earlier, const korvant::DriverRecord& later) {
                         return earlier.qual_time > later.qual_time;
                     });
    } else {
        // Equal speeds, and pairs holding a speed that is not a number, are exchanged too.
        sortDownward(table, first, end,
                     [](const korvant::DriverRecord& earlier, const korvant::DriverRecord& later) {
                         return !(earlier.qual_speed > later.qual_speed);
                     });
    }
}

}  // namespace scoring
