#include "scoring/qualifying_reference.h"

#include <string>

#include "formats/qualifying_files.h"
#include "platform/files.h"
#include "scoring/report_text.h"

namespace scoring {

bool readPlayerQualifying(korvant::Context& ctx) {
    if (ctx.driverCount == 0) {
        return false;
    }
    platform::File file = platform::File::open(ctx.state.qualResultsPath, platform::OpenKind::Read,
                                               platform::FileMode::Text);
    korvant::DriverRecord& player = ctx.drivers[0];
    std::string line;
    while (file.readLine(line, korvant::lineBufferSize)) {
        if (formats::marksTimeMode(line)) {
            ctx.state.qualifyingMode = korvant::QualifyingMode::Time;
        }
        if (!contains(line, player.name)) {
            continue;
        }
        if (ctx.state.qualifyingMode == korvant::QualifyingMode::Time) {
            player.qual_time = formats::simulatorTime(line);
        } else {
            player.qual_speed = formats::simulatorSpeed(line);
        }
        return true;
    }
    return false;
}

void readRealQualifying(korvant::Context& ctx) {
    platform::File file = platform::File::open(ctx.state.qualRefPath, platform::OpenKind::Read,
                                               platform::FileMode::Text);
    std::string line;
    while (file.readLine(line, korvant::lineBufferSize)) {
        for (std::size_t i = 1; i < ctx.driverCount; ++i) {
            korvant::DriverRecord& driver = ctx.drivers[i];
            if (!contains(line, driver.name)) {
                continue;
            }
            driver.realQualPos = formats::referencePosition(line);
            if (ctx.state.qualifyingMode == korvant::QualifyingMode::Time) {
                driver.qual_time = formats::referenceTime(line);
            } else {
                driver.qual_speed = formats::referenceSpeed(line);
            }
            break;
        }
    }
}

}  // namespace scoring
