#include "scoring/qualifying_grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/qualifying_files.h"
#include "formats/result_files.h"
#include "platform/files.h"
#include "records/race_files.h"
#include "scoring/driver_table.h"
#include "scoring/report_files.h"
#include "screen/graphics.h"
#include "screen/panels.h"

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
bool computeGridTimes(korvant::Context& ctx, platform::File& save, std::int32_t factor,
                      std::vector<GridTime>& times) {
    std::vector<std::uint16_t> simulatorTimes(ctx.driverCount);
    for (std::size_t i = 0; i < ctx.driverCount; ++i) {
        if (!formats::readLapTime(save, ctx.drivers[i].racesaveOffset, simulatorTimes[i])) {
            return false;
        }
    }
    times.assign(ctx.driverCount, GridTime{});
    korvant::DriverRecord& player = ctx.drivers[0];
    if (ctx.state.qualifyingMode == korvant::QualifyingMode::Time) {
        times[0] = {scaledPlayerTime(player.qual_time, factor), true};
        // A driver without a real time (no reference line) would start from pole with a lap
        // of 0: it keeps the simulator's lap instead, as it does in speed mode.
        for (std::size_t i = 1; i < ctx.driverCount; ++i) {
            const std::uint32_t real = ctx.drivers[i].qual_time;
            times[i] = real == 0 ? GridTime{simulatorTimes[i], false} : GridTime{real, true};
        }
        return true;
    }
    const float lapLength =
        static_cast<float>(simulatorTimes[0] * static_cast<double>(player.qual_speed) / 3600.0);
    const float scaledSpeed = static_cast<float>(factor * static_cast<double>(player.qual_speed));
    player.qual_speed = static_cast<float>(scaledSpeed / 100.0);
    for (std::size_t i = 0; i < ctx.driverCount; ++i) {
        times[i] = speedModeTime(lapLength, ctx.drivers[i].qual_speed, simulatorTimes[i]);
    }
    return true;
}

bool writeGridTimes(korvant::Context& ctx, platform::File& save,
                    const std::vector<GridTime>& times) {
    for (std::size_t i = 0; i < ctx.driverCount; ++i) {
        ctx.drivers[i].qual_time = times[i].time;
        if (times[i].write &&
            !formats::writeLapTime(save, ctx.drivers[i].racesaveOffset, times[i].time)) {
            return false;
        }
    }
    return true;
}

void fillQualifyingOrder(korvant::Context& ctx) {
    ctx.qualifyingOrder.assign(std::max(ctx.drivers.size(), korvant::driverTableSize),
                               korvant::DriverRecord{});
    std::copy(ctx.drivers.begin(), ctx.drivers.begin() + static_cast<long>(ctx.driverCount),
              ctx.qualifyingOrder.begin());
    sortQualifyingOrder(ctx.qualifyingOrder, 0, ctx.driverCount, ctx.state.qualifyingMode);
}

void showPlayerNotFound(korvant::Context& ctx) {
    const std::string name = ctx.driverCount > 0 ? ctx.drivers[0].name : ctx.state.playerName;
    screen::showMessageBox(
        ctx.gfx, "Error !!!", screen::red,
        "Your qualifying was not found in the following file:", ctx.state.qualResultsPath,
        "Save the qualifying results under your name '" + name + "'", "Press any key to continue");
}

void showStrengthTooHigh(korvant::Context& ctx) {
    screen::showMessageBox(ctx.gfx, "Error !!!", screen::red,
                           "Wrong AI cars strength in 'korvant.cal' file !!!",
                           "AI cars strength is " + std::to_string(ctx.state.race.aiStrength) +
                               ", it must be below 200 !",
                           "The qualifying grid was not computed", "Press any key to continue");
}

}  // namespace

std::string qualifyingReportText(const korvant::Context& ctx) {
    const korvant::SeasonState& state = ctx.state;
    std::vector<formats::GridEntry> grid;
    const std::size_t rows = std::min(ctx.driverCount, ctx.qualifyingOrder.size());
    for (std::size_t k = 0; k < rows; ++k) {
        const korvant::DriverRecord& record = ctx.qualifyingOrder[k];
        grid.push_back({record.name, record.qual_speed, record.qual_time});
    }
    return formats::gridReportText(state.raceTag, state.race.trackName,
                                   state.qualifyingMode == korvant::QualifyingMode::Speed, grid);
}

bool computeQualifyingGrid(korvant::Context& ctx, bool playerFound) {
    if (!playerFound || ctx.driverCount == 0) {
        showPlayerNotFound(ctx);
        return false;
    }
    const std::int32_t factor = strengthBase - ctx.state.race.aiStrength;
    if (factor <= 0) {
        showStrengthTooHigh(ctx);
        return false;
    }
    const std::string& savePath = ctx.state.saveFilePath;
    platform::File save =
        platform::File::open(savePath, platform::OpenKind::ReadWrite, platform::FileMode::Binary);
    std::vector<GridTime> times;
    if (!save || !computeGridTimes(ctx, save, factor, times)) {
        showFileError(ctx, "The following saved game could not be read:", savePath,
                      "The qualifying grid was not computed");
        return false;
    }
    if (!writeGridTimes(ctx, save, times)) {
        showFileError(ctx, "The following saved game could not be written:", savePath,
                      "The qualifying grid is not complete");
        return false;
    }
    save.close();
    fillQualifyingOrder(ctx);
    return writeTextFileReplacing(ctx, korvant::qualifyingReportName(ctx.state.raceTag),
                                  qualifyingReportText(ctx));
}

}  // namespace scoring
