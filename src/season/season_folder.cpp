#include "season/season_folder.h"

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "records/race_files.h"
#include "screen/graphics.h"
#include "season/fatal_error.h"

namespace korvant {

bool currentFolderIsSeason() {
    return platform::exists(calendarFileName) || platform::exists(stateFileName);
}

std::string notSeasonFolderSentence(std::string_view folder) {
    return "korvant: " + std::string(folder) +
           " is not a season folder: it holds neither korvant.cal nor korvant.ini";
}

void checkSeasonFolder(screen::Graphics& gfx, Context& ctx) {
    if (currentFolderIsSeason()) {
        return;
    }
    std::fprintf(stderr, "%s\n", notSeasonFolderSentence(ctx.state.ownFolder).c_str());
    std::fflush(stderr);
    failWithBox(gfx, "Error !!!", screen::red,
                "This folder is not a season folder of korvant:", ctx.state.ownFolder,
                "It holds neither 'korvant.cal' nor 'korvant.ini' !",
                "Press any key to exit, and start korvant in a season folder !");
}

}  // namespace korvant
