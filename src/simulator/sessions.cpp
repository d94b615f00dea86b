#include "simulator/sessions.h"

#include <string>
#include <utility>
#include <vector>

#include "dos/programs.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "records/race_files.h"
#include "screen/graphics.h"
#include "screen/menu_screen.h"
#include "screen/panels.h"
#include "simulator/game_options.h"
#include "simulator/session_paths.h"
#include "simulator/strength.h"

namespace simulator {
namespace {

constexpr int parameterBoxY = 150;
constexpr int parameterBufferSize = 80;
constexpr int pauseBeforeRun = 2;

void reportOptionsProblem(korvant::Context& ctx, std::string_view what,
                          std::string_view optionsPath) {
    screen::showMessageBox(ctx.gfx, "Error !!!", screen::red, what, optionsPath,
                           "Press any key to continue");
}

// Puts the options file and the current folder back at the end of a session, also when the
// session is left by an exception (a closed window, graphics that cannot come back).
class SessionRestore {
public:
    explicit SessionRestore(korvant::Context& ctx) : ctx_(ctx) {}
    ~SessionRestore() {
        if (active_) {
            putBack(false);  // on the way out of an exception: no box can be shown
        }
    }
    SessionRestore(const SessionRestore&) = delete;
    SessionRestore& operator=(const SessionRestore&) = delete;

    void optionsPatchedAt(std::string optionsPath, const SavedOptions& saved) {
        optionsPath_ = std::move(optionsPath);
        saved_ = saved;
    }
    // Puts the options back (a failure reported in a box when `report`) and the folder.
    void putBack(bool report = true) {
        active_ = false;
        if (!restoreGameOptions(saved_, optionsPath_) && report) {
            reportOptionsProblem(ctx_, "The game options could not be put back:", optionsPath_);
        }
        platform::restoreFolder(ctx_.state.savedFolder);
    }

private:
    korvant::Context& ctx_;
    std::string optionsPath_;
    SavedOptions saved_;  // nothing to put back until a patch found the file
    bool active_ = true;
};

void enterGameFolder(korvant::SeasonState& state) {
    cutToGameFolder(state.gamePath);
    platform::restoreFolder(state.gamePath);
}

std::vector<std::string> askParameters(korvant::Context& ctx) {
    std::string text;
    screen::inputLine(ctx.gfx, parameterBoxY,
                      "Please input parameters for your Indycar 2 (ENTER for none)",
                      parameterBufferSize, text);
    return simulatorArguments(text);
}

void patchOptions(korvant::Context& ctx, SessionRestore& restore) {
    std::string optionsPath = optionsFilePath(ctx.state.gamePath);
    const SavedOptions saved = patchGameOptions(optionsPath, ctx.state.race);
    if (saved.failed) {
        reportOptionsProblem(ctx, "The game options could not be patched:", optionsPath);
    }
    restore.optionsPatchedAt(std::move(optionsPath), saved);
}

// A DOS simulator needs DOSBox, and parameters DOS and DOSBox can pass on; the user is told
// what stopped it.
void showDosRunFailure(korvant::Context& ctx, int status) {
    if (status == dos::runNoDosbox) {
        screen::showMessageBox(ctx.gfx, "Error !!!", screen::red,
                               "Your Indycar 2 is a DOS program and DOSBox was not found",
                               "Install it with: apt-get install dosbox",
                               "or set KORVANT_DOSBOX to the DOSBox program to use",
                               "Press any key to continue");
    } else if (status == dos::runCommandTailRefused) {
        screen::showMessageBox(ctx.gfx, "Error !!!", screen::red,
                               "Your Indycar 2 is a DOS program and cannot get these parameters",
                               "At most 126 characters, and none of < > | %",
                               "Press any key to continue");
    }
}

// Hands the machine to the simulator and takes it back with the race menu drawn.
void runSimulator(korvant::Context& ctx, const std::vector<std::string>& arguments) {
    ctx.gfx.present();
    ctx.clock.pause(pauseBeforeRun);
    ctx.gfx.shutdown();
    const int status = dos::runProgram(ctx.state.gameExeName, arguments);
    ctx.gfx.start();
    screen::drawMenuScreen(ctx.gfx, ctx.state);
    showDosRunFailure(ctx, status);
}

void showMissingFile(korvant::Context& ctx, std::string_view what, std::string_view path,
                     std::string_view consequence) {
    screen::showMessageBox(ctx.gfx, "Error !!!", screen::red, what, path, consequence,
                           "Press any key to continue");
}

}  // namespace

int runQualifyingSession(korvant::Context& ctx) {
    korvant::SeasonState& state = ctx.state;
    completePath(state.qualResultsPath, "qual.stn",
                 korvant::simulatorQualifyingName(state.raceTag));
    platform::rememberFolder(state.savedFolder);
    screen::showMessageBox(ctx.gfx, "Info !", 0, "Now the game will start !!!!",
                           "Please qualify and save the qualification results with correct name",
                           "Press any key to continue");
    SessionRestore restore(ctx);
    enterGameFolder(state);
    const std::vector<std::string> arguments = askParameters(ctx);
    patchOptions(ctx, restore);
    runSimulator(ctx, arguments);
    restore.putBack();

    completePath(state.saveFilePath, "racesave.bin", "racesave.bin");
    if (!platform::exists(state.saveFilePath)) {
        showMissingFile(ctx, "Saved qualify results (BIN file) was not found", state.saveFilePath,
                        "I can't start the race");
        return 1;
    }
    if (!platform::exists(state.qualResultsPath)) {
        showMissingFile(ctx,
                        "Following file (qualify results) was not found:", state.qualResultsPath,
                        "I can't start the race");
        return 1;
    }
    screen::showMessageBox(ctx.gfx, "Info !", screen::white, "Qualification is over !!!!",
                           "Now you can run the race session", "Press any key to continue");
    return 0;
}

int runRaceSession(korvant::Context& ctx) {
    korvant::SeasonState& state = ctx.state;
    completePath(state.raceResultsPath, "race.stn", korvant::raceReportName(state.raceTag));
    platform::rememberFolder(state.savedFolder);
    screen::showMessageBox(
        ctx.gfx, "Info !", 0, "Now the game will start !!!!",
        "Please run the Race and save the race results with correct name",
        "You may also exit the race and return later to race, but do not save results",
        "Press any key to continue");
    SessionRestore restore(ctx);
    enterGameFolder(state);
    const std::vector<std::string> arguments = askParameters(ctx);
    patchOptions(ctx, restore);
    varyDriverStrengths(ctx);
    runSimulator(ctx, arguments);
    if (platform::exists(state.raceResultsPath)) {
        restoreDriverStrengths(ctx);
    }
    restore.putBack();

    if (!platform::exists(state.raceResultsPath)) {
        showMissingFile(ctx, "Following file (Race results) was not found:", state.raceResultsPath,
                        "I can't generate the standings and statistics");
        return 1;
    }
    screen::showMessageBox(ctx.gfx, "Info !", screen::white, "Race is over !!!!",
                           "Now you can generate the standings and statistics",
                           "Press any key to continue");
    return 0;
}

}  // namespace simulator
