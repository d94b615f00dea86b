#include "season/korvant.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/program_exit.h"
#include "records/context.h"
#include "records/race_files.h"
#include "screen/panels.h"
#include "season/calendar.h"
#include "season/fatal_error.h"
#include "season/race_menu.h"
#include "season/season_folder.h"
#include "season/season_lock.h"
#include "season/season_recovery.h"
#include "season/state_file.h"
#include "simulator/carset_refresh.h"
#include "simulator/game_changes.h"
#include "simulator/roster.h"
#include "views/menu_screen.h"

namespace korvant {

namespace {

constexpr const char* farewell = "\n\nBye for now ! See you soon !\n";

// Everything before the menu takes keys; a failure unwinds with its exit status.
// The season lock is taken before anything in the season folder is read or written, and held
// in `seasonLock` until the program ends.
void startUp(screen::Graphics& gfx, Context& ctx, platform::FileLock& seasonLock) {
    SeasonState& s = ctx.state;
    gfx.start();
    rememberOwnFolder(ctx);
    screen::drawBanner(gfx);
    checkSeasonFolder(gfx, ctx);
    seasonLock = lockSeasonOrEnd(gfx);
    recoverSeason(gfx, ctx);
    (void)loadOrCreateStateFile(gfx, ctx);
    checkInstallation(gfx, ctx);
    simulator::recoverGameFiles(gfx, ctx);
    if (!platform::restoreFolder(s.savedFolder)) {
        failWithBox(gfx, "Error !!!", screen::red,
                    "The season folder could not be made current again:", s.savedFolder,
                    "Press any key to end the program");
    }
    readCalendar(gfx, ctx);
    ctx.stateFile.close();
    if (s.stopRequested) {
        return;  // the race's real qualifying is missing: straight to the end
    }
    s.raceTag = twoDigits(s.raceNumber);
    screen::drawMenuScreen(gfx, s);
    simulator::refreshCarSet(gfx, ctx);
    simulator::readPlayerName(ctx);
}

void closeFilesAndScreen(screen::Graphics& gfx, Context& ctx) {
    ctx.stateFile.close();
    if (gfx.isOpen()) {
        gfx.shutdown();
    }
}

// The end after an exception no part of the program expected: the message in a box when
// graphics are up, and on standard error; exit status 1.
int endWithInternalError(screen::Graphics& gfx, Context& ctx, const char* what) {
    const std::string message = std::string("Internal error: ") + what;
    if (gfx.isOpen()) {
        try {
            showClosingBox(gfx, "Error !!!", screen::red, message, "Please report this error",
                           "Press any key and the util will exit now !");
        } catch (const std::exception&) {
            // The box itself failed: the message still goes to standard error below.
        }
    }
    closeFilesAndScreen(gfx, ctx);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    return 1;
}

// The normal end: back to text mode and the farewell line.
int endNormally(screen::Graphics& gfx, Context& ctx) {
    closeFilesAndScreen(gfx, ctx);
    std::fputs(farewell, stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int runKorvant(screen::Presenter& presenter, platform::Clock& clock) {
    screen::Graphics gfx(presenter);
    Context ctx(clock);
    platform::FileLock seasonLock;
    try {
        startUp(gfx, ctx, seasonLock);
        runMenuLoop(gfx, ctx);
    } catch (const platform::ProgramExit& exit) {
        closeFilesAndScreen(gfx, ctx);
        return exit.status;
    } catch (const screen::CloseRequested&) {
        // The user closed the window: the program ends as it does on ESC.
    } catch (const std::exception& error) {
        return endWithInternalError(gfx, ctx, error.what());
    }
    return endNormally(gfx, ctx);
}

}  // namespace korvant
