/*
 * Fills the driver table with qualifying values from two text files, matching lines to drivers by
 * substring. readPlayerQualifying has to run first: it may switch the shared state to time mode,
 * and readRealQualifying then uses that mode to choose between qual_time and qual_speed. Record 0
 * is the player, and the records after it take the reference values.
 */
#include "scoring/qualifying_reference.h"

#include <cerrno>
#include <string>

#include "formats/qualifying_files.h"
#include "platform/files.h"
#include "scoring/report_text.h"

namespace scoring {

namespace {

// The answer for a file whose reading ended: read to its end, or the host's error code.
QualifyingRead endOfReading(const platform::File& file) {
    QualifyingRead answer;
    if (!file || file.readFailed()) {
        // A failure that left no code still reports EIO, since an error of 0 would count as a file
        // that was read.
        answer.error = file.error() != 0 ? file.error() : EIO;
    }
    return answer;
}

}  // namespace

QualifyingRead readPlayerQualifying(korvant::SeasonState& state, korvant::DriverTable& drivers) {
    if (drivers.empty()) {
        return {};
    }
    platform::File file = platform::File::open(state.qualResultsPath, platform::OpenKind::Read,
                                               platform::FileMode::Text);
    korvant::DriverRecord& player = drivers[0];
    std::string line;
    while (file.readLine(line, korvant::lineBufferSize)) {
        // Tested before the name, so that a mark on the player's own line still counts for the
        // value read below. Without a mark the mode stays as the caller set it.
        if (formats::marksTimeMode(line)) {
            state.qualifyingMode = korvant::QualifyingMode::Time;
        }
        if (!contains(line, player.name)) {
            continue;
        }
        if (state.qualifyingMode == korvant::QualifyingMode::Time) {
            player.qual_time = formats::simulatorTime(line);
        } else {
            player.qual_speed = formats::simulatorSpeed(line);
        }
        return {0, true};
    }
    return endOfReading(file);
}

ReferenceReading readRealQualifying(const korvant::SeasonState& state,
                                    korvant::DriverTable& drivers) {
    using Status = ReferenceReading::Status;
    platform::File file =
        platform::File::open(state.qualRefPath, platform::OpenKind::Read, platform::FileMode::Text);
    if (!file) {
        return {Status::Unreadable, file.error()};
    }
    bool named = false;
    std::string line;
    while (file.readLine(line, korvant::lineBufferSize)) {
        for (std::size_t i = 1; i < drivers.size(); ++i) {
            korvant::DriverRecord& driver = drivers[i];
            if (!contains(line, driver.name)) {
                continue;
            }
            named = true;
            driver.realQualPos = formats::referencePosition(line);
            if (state.qualifyingMode == korvant::QualifyingMode::Time) {
                driver.qual_time = formats::referenceTime(line);
            } else {
                driver.qual_speed = formats::referenceSpeed(line);
            }
            // A line serves one driver, the first in table order whose name it holds. A later line
            // with the same name overwrites the earlier values.
            break;
        }
    }
    // Checked before the names, so that a broken read is not reported as a reference without
    // drivers. Records filled before the failure keep their new values.
    if (file.readFailed()) {
        return {Status::Unreadable, file.error()};
    }
    // A table with the player alone needs no reference line.
    if (!named && drivers.size() > 1) {
        return {Status::NoDriverNamed, 0};
    }
    return {};
}

}  // namespace scoring
