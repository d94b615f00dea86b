#include "season/race_history.h"

#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "records/race_files.h"
#include "screen/graphics.h"
#include "screen/panels.h"

namespace korvant {

namespace {

// Copies one file into the history folder, or removes an earlier copy when the file is not
// there now. False on any failure, or when the file cannot be told there or not.
bool keepCopy(std::string_view name, const std::string& folder) {
    const std::string copy = platform::joinPath(folder, name);
    const platform::FileContents bytes = platform::wholeFile(name);
    if (bytes.unknown()) {
        return false;
    }
    if (bytes.no()) {
        const platform::FileAnswer earlier = platform::fileExists(copy);
        return earlier.no() || (earlier.yes() && platform::removeFile(copy));
    }
    return platform::writeWholeFile(copy, bytes.bytes(), platform::FileMode::Binary).ok();
}

void showHistoryFailure(screen::Graphics& gfx, const std::string& path) {
    screen::showMessageBox(gfx, "Error !!!", screen::red,
                           "The season could not be kept for an undo in:", path,
                           "The race was not scored !", "Press any key to continue");
}

}  // namespace

std::string raceHistoryFolder(int raceNumber) {
    return platform::joinPath(historyFolderName, twoDigits(raceNumber));
}

std::vector<std::string> raceHistoryNames(std::string_view raceTag) {
    return {databaseFileName, stateFileName, qualifyingReportName(raceTag), raceReportName(raceTag),
            standingsReportName(raceTag)};
}

bool keepRaceHistory(screen::Graphics& gfx, Context& ctx) {
    const std::string folder = raceHistoryFolder(ctx.state.raceNumber);
    if (!platform::makeFolder(historyFolderName) || !platform::makeFolder(folder)) {
        showHistoryFailure(gfx, folder);
        return false;
    }
    for (const std::string& name : raceHistoryNames(ctx.state.raceTag)) {
        if (!keepCopy(name, folder)) {
            showHistoryFailure(gfx, platform::joinPath(folder, name));
            return false;
        }
    }
    return true;
}

}  // namespace korvant
