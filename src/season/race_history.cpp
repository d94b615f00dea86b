/*
 * Prepares the undo copies of a season as part of the caller's transaction: it reads the present
 * files and adds writes and removals to `change`, but commits nothing itself. Names are built
 * relative to the season folder; stageRaceHistory joins them to ownFolder for file access and
 * shows them short in the failure box.
 */
#include "season/race_history.h"

#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "records/race_files.h"
#include "screen/graphics.h"
#include "screen/panels.h"

namespace korvant {

void showHistoryFailure(screen::Graphics& gfx, const std::string& path) {
    screen::showMessageBox(gfx, "Error !!!", screen::red,
                           "The season could not be kept for an undo in:", path,
                           "The race was not scored !", "Press any key to continue");
}

std::string raceHistoryFolder(int raceNumber) {
    return platform::joinPath(historyFolderName, twoDigits(raceNumber));
}

std::vector<std::string> raceHistoryNames(std::string_view raceTag) {
    return {databaseFileName, stateFileName, qualifyingReportName(raceTag), raceReportName(raceTag),
            standingsReportName(raceTag)};
}

bool stageRaceHistory(screen::Graphics& gfx, Context& ctx, store::Transaction& change) {
    const std::string own = ctx.state.ownFolder;
    const std::string folder = raceHistoryFolder(ctx.state.raceNumber);
    // A link of either name is not taken for the folder: the copies stay in the season.
    for (const std::string& made : {std::string(historyFolderName), folder}) {
        // The parent is looked at before its subfolder. A path that does not exist passes, while
        // an unknown answer or anything but a plain folder stops the scoring.
        const std::string path = platform::joinPath(own, made);
        const platform::FileAnswer found = platform::fileExists(path);
        if (found.unknown() || (found.yes() && !platform::isPlainFolder(path))) {
            showHistoryFailure(gfx, folder);
            return false;
        }
    }
    for (const std::string& name : raceHistoryNames(ctx.state.raceTag)) {
        const std::string copy = platform::joinPath(folder, name);
        const platform::FileContents bytes = platform::wholeFile(platform::joinPath(own, name));
        if (bytes.unknown()) {
            showHistoryFailure(gfx, copy);
            return false;
        }
        if (bytes.yes()) {
            change.write(platform::joinPath(own, copy), bytes.bytes(), platform::FileMode::Binary);
        } else {
            // Without the removal, a copy left by an earlier scoring of this race would pass for a
            // file the season does not have now.
            change.remove(platform::joinPath(own, copy));
        }
    }
    return true;
}

}  // namespace korvant
