#include "season/korvant.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/program_exit.h"
#include "records/context.h"
#include "records/race_files.h"
#include "screen/menu_screen.h"
#include "screen/panels.h"
#include "season/calendar.h"
#include "season/fatal_error.h"
#include "season/new_season.h"
#include "season/race_menu.h"
#include "season/season_folder.h"
#include "season/season_lock.h"
#include "season/state_file.h"
#include "simulator/carset_refresh.h"
#include "simulator/roster.h"

namespace korvant {

namespace {

constexpr const char* farewell = "\n\nBye for now ! See you soon !\n";

// Everything before the menu takes keys; a failure unwinds with its exit status.
// The season lock is taken before anything in the season folder is read or written, and held
// in `seasonLock` until the program ends.
void startUp(Context& ctx, platform::FileLock& seasonLock) {
    SeasonState& s = ctx.state;
    ctx.gfx.start();
    rememberOwnFolder(ctx);
    screen::drawBanner(ctx.gfx);
    checkSeasonFolder(ctx);
    seasonLock = lockSeasonOrEnd(ctx);
    const bool firstStart = loadOrCreateStateFile(ctx);
    if (firstStart) {
        keepEarlierSeasonApart(ctx);
    }
    checkInstallation(ctx);
    platform::restoreFolder(s.savedFolder);
    readCalendar(ctx);
    ctx.stateFile.close();
    if (s.stopRequested) {
        return;  // the race's real qualifying is missing: straight to the end
    }
    s.raceTag = twoDigits(s.raceNumber);
    screen::drawMenuScreen(ctx.gfx, s);
    simulator::refreshCarSet(ctx);
    simulator::readPlayerName(ctx);
}

void closeFilesAndScreen(Context& ctx) {
    ctx.stateFile.close();
    if (ctx.gfx.isOpen()) {
        ctx.gfx.shutdown();
    }
}

// The end after an exception no part of the program expected: the message in a box when
// graphics are up, and on standard error; exit status 1.
int endWithInternalError(Context& ctx, const char* what) {
    const std::string message = std::string("Internal error: ") + what;
    if (ctx.gfx.isOpen()) {
        try {
            showClosingBox(ctx, "Error !!!", screen::red, message, "Please report this error",
                           "Press any key and the util will exit now !");
        } catch (const std::exception&) {
            // The box itself failed: the message still goes to standard error below.
        }
    }
    closeFilesAndScreen(ctx);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    return 1;
}

// The normal end: back to text mode and the farewell line.
int endNormally(Context& ctx) {
    closeFilesAndScreen(ctx);
    std::fputs(farewell, stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int runKorvant(screen::Presenter& presenter, platform::Clock& clock) {
    screen::Graphics graphics(presenter);
    Context ctx(graphics, clock);
    platform::FileLock seasonLock;
    try {
        startUp(ctx, seasonLock);
        runMenuLoop(ctx);
    } catch (const platform::ProgramExit& exit) {
        closeFilesAndScreen(ctx);
        return exit.status;
    } catch (const screen::CloseRequested&) {
        // The user closed the window: the program ends as it does on ESC.
    } catch (const std::exception& error) {
        return endWithInternalError(ctx, error.what());
    }
    return endNormally(ctx);
}

}  // namespace korvant
