#include "scoring/qualifying_grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/qualifying_files.h"
#include "formats/result_files.h"
#include "platform/files.h"
#include "records/race_files.h"
#include "scoring/driver_table.h"

namespace scoring {
namespace {

constexpr std::int32_t strengthBase = 200;

// One record's new grid time, and whether it goes into racesave.bin (a computer driver
// without a real speed or time keeps the lap time the simulator wrote).
struct GridTime {
    std::uint32_t time = 0;
    bool write = true;
};

// Speed mode: the lap the player drove (c, its length scaled by the player's speed) at the
// driver's speed. A driver without a speed keeps the lap time the simulator wrote.
GridTime speedModeTime(float lapLength, float speed, std::uint16_t simulatorTime) {
    if (!(speed > 0.0f)) {
        return {simulatorTime, false};
    }
    const double quotient = 3600.0 * static_cast<double>(lapLength) / static_cast<double>(speed);
    return {formats::truncatedTime(std::floor(quotient)), true};
}

// Time mode, the player: the time multiplied by the factor, in single precision steps.
std::uint32_t scaledPlayerTime(std::uint32_t time, std::int32_t factor) {
    const float single = static_cast<float>(time);
    const float scaled = static_cast<float>(factor * static_cast<double>(single) / 100.0);
    return formats::truncatedTime(scaled);
}

// The new times of every record, computed before racesave.bin is changed. False when the
// saved game does not hold a record's two bytes.
std::int64_t savedGameSize(const korvant::DriverTable& drivers) {
    std::int64_t size = 0;
    for (const korvant::DriverRecord& driver : drivers) {
        size = std::max<std::int64_t>(size, std::int64_t{driver.racesaveOffset} + 2);
    }
    return size;
}

bool computeGridTimes(korvant::QualifyingMode mode, korvant::DriverTable& drivers,
                      platform::File& save, std::int32_t factor, std::vector<GridTime>& times) {
    std::vector<std::uint16_t> simulatorTimes(drivers.size());
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        if (!formats::readLapTime(save, drivers[i].racesaveOffset, simulatorTimes[i])) {
            return false;
        }
    }
    times.assign(drivers.size(), GridTime{});
    korvant::DriverRecord& player = drivers[0];
    if (mode == korvant::QualifyingMode::Time) {
        times[0] = {scaledPlayerTime(player.qual_time, factor), true};
        // A driver without a real time (no reference line) would start from pole with a lap
        // of 0: it keeps the simulator's lap instead, as it does in speed mode.
        for (std::size_t i = 1; i < drivers.size(); ++i) {
            const std::uint32_t real = drivers[i].qual_time;
            times[i] = real == 0 ? GridTime{simulatorTimes[i], false} : GridTime{real, true};
        }
        return true;
    }
    const float lapLength =
        static_cast<float>(simulatorTimes[0] * static_cast<double>(player.qual_speed) / 3600.0);
    const float scaledSpeed = static_cast<float>(factor * static_cast<double>(player.qual_speed));
    player.qual_speed = static_cast<float>(scaledSpeed / 100.0);
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        times[i] = speedModeTime(lapLength, drivers[i].qual_speed, simulatorTimes[i]);
    }
    return true;
}

bool writeGridTimes(korvant::DriverTable& drivers, platform::File& save,
                    const std::vector<GridTime>& times) {
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        drivers[i].qual_time = times[i].time;
        if (times[i].write &&
            !formats::writeLapTime(save, drivers[i].racesaveOffset, times[i].time)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string qualifyingReportText(const korvant::SeasonState& state,
                                 const korvant::DriverTable& qualifyingOrder) {
    std::vector<formats::GridEntry> grid;
    for (const korvant::DriverRecord& record : qualifyingOrder) {
        grid.push_back({record.name, record.qual_speed, record.qual_time});
    }
    return formats::gridReportText(state.raceTag, state.race.trackName,
                                   state.qualifyingMode == korvant::QualifyingMode::Speed, grid);
}

GridStatus computeQualifyingGrid(const korvant::SeasonState& state, korvant::DriverTable& drivers,
                                 korvant::DriverTable& qualifyingOrder, bool playerFound) {
    if (!playerFound || drivers.empty()) {
        return GridStatus::PlayerNotFound;
    }
    const std::int32_t factor = strengthBase - state.race.aiStrength;
    if (factor <= 0) {
        return GridStatus::StrengthTooHigh;
    }
    platform::File save = platform::File::open(state.saveFilePath, platform::OpenKind::ReadWrite,
                                               platform::FileMode::Binary);
    if (!save) {
        return GridStatus::SaveUnreadable;
    }
    // A saved game of this race holds a record for every driver; a shorter file is none, and
    // nothing is written into it.
    const platform::FileSize size = save.size();
    if (!size.yes()) {
        return GridStatus::SaveUnreadable;
    }
    if (size.bytes() < savedGameSize(drivers)) {
        return GridStatus::SaveTooShort;
    }
    std::vector<GridTime> times;
    if (!computeGridTimes(state.qualifyingMode, drivers, save, factor, times)) {
        return GridStatus::SaveUnreadable;
    }
    if (!writeGridTimes(drivers, save, times)) {
        return GridStatus::SaveIncomplete;
    }
    save.close();
    qualifyingOrder = drivers;
    sortQualifyingOrder(qualifyingOrder, 0, qualifyingOrder.size(), state.qualifyingMode);
    if (!platform::writeWholeFile(
            korvant::ownFile(state, korvant::qualifyingReportName(state.raceTag)),
            qualifyingReportText(state, qualifyingOrder), platform::FileMode::Text)) {
        return GridStatus::ReportUnwritten;
    }
    return GridStatus::Computed;
}

}  // namespace scoring
