#include "scoring/driver_table.h"

#include <utility>

#include "formats/fields.h"
#include "platform/files.h"
#include "records/roster_layout.h"

namespace scoring {
namespace {

constexpr std::int32_t firstRacesaveOffset = 821;
constexpr std::int32_t racesaveRecordSize = 81;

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
    record.carNumber = static_cast<std::int16_t>(roster::carNumber(line));
    record.name = roster::driverName(line);
    record.racesaveOffset =
        firstRacesaveOffset + racesaveRecordSize * static_cast<std::int32_t>(index);
    return record;
}

// The exchange loops shared by the laps-led and grid sorts: for each p, j runs down from the
// last record to p + 1 and exchanges j - 1 and j when `exchange` says so.
template <typename Exchange>
void sortDownward(korvant::DriverTable& table, std::size_t first, std::size_t end,
                  Exchange exchange) {
    for (std::size_t p = first; p + 1 < end; ++p) {
        for (std::size_t j = end - 1; j > p; --j) {
            if (exchange(table[j - 1], table[j])) {
                std::swap(table[j - 1], table[j]);
            }
        }
    }
}

}  // namespace

void loadDriverTable(korvant::Context& ctx) {
    ctx.drivers.assign(korvant::driverTableSize, korvant::DriverRecord{});
    ctx.driverCount = 0;
    platform::File file = platform::File::open(ctx.state.carSetFolder + roster::fileName,
                                               platform::OpenKind::Read, platform::FileMode::Text);
    if (!file) {
        return;  // checked at start-up; an empty table then finds no player's line
    }
    formats::skipLines(file, roster::headerLines, korvant::lineBufferSize);
    const std::size_t limit = recordLimit(ctx.state.race.carCount);
    std::string line;
    while (ctx.driverCount < limit && file.readLine(line, korvant::lineBufferSize)) {
        ctx.drivers[ctx.driverCount] = recordFromRosterLine(line, ctx.driverCount);
        ++ctx.driverCount;
    }
}

void sortByPoints(korvant::DriverTable& table, std::size_t first, std::size_t end) {
    for (std::size_t pass = first; pass < end; ++pass) {
        for (std::size_t j = first; j + 1 < end; ++j) {
            if (table[j].points < table[j + 1].points) {
                std::swap(table[j], table[j + 1]);
            }
        }
    }
}

void sortByLapsLed(korvant::DriverTable& table, std::size_t first, std::size_t end) {
    sortDownward(table, first, end,
                 [](const korvant::DriverRecord& earlier, const korvant::DriverRecord& later) {
                     return earlier.lled < later.lled;
                 });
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
