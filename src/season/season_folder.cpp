#include "season/season_folder.h"

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "records/race_files.h"
#include "screen/graphics.h"
#include "season/fatal_error.h"

namespace korvant {

bool currentFolderIsSeason() {
    // A file that could not be told there or not counts: the start-up steps that read it then
    // meet the error and name it, instead of the folder being taken for no season.
    return !platform::fileExists(calendarFileName).no() ||
           !platform::fileExists(stateFileName).no();
}

std::string notSeasonFolderSentence(std::string_view folder) {
    return "korvant: " + std::string(folder) +
           " is not a season folder: it holds neither korvant.cal nor korvant.ini";
}

void reportNotSeasonFolder(screen::Graphics& gfx, std::string_view folder) {
    std::fprintf(stderr, "%s\n", notSeasonFolderSentence(folder).c_str());
    std::fflush(stderr);
    showClosingBox(gfx, "Error !!!", screen::red,
                   "This folder is not a season folder of korvant:", folder,
                   "It holds neither 'korvant.cal' nor 'korvant.ini' !",
                   "Press any key to exit, and start korvant in a season folder !");
}

void checkSeasonFolder(screen::Graphics& gfx, Context& ctx) {
    if (currentFolderIsSeason()) {
        return;
    }
    reportNotSeasonFolder(gfx, ctx.state.ownFolder);
    endWithFailure();
}

}  // namespace korvant
