#include "simulator/sessions.h"

#include <string>
#include <utility>
#include <vector>

#include "dos/dosbox.h"
#include "dos/programs.h"
#include "platform/file_status.h"
#include "platform/folders.h"
#include "platform/program_exit.h"
#include "records/race_files.h"
#include "screen/graphics.h"
#include "screen/menu_screen.h"
#include "screen/panels.h"
#include "simulator/fresh_results.h"
#include "simulator/game_options.h"
#include "simulator/session_paths.h"
#include "simulator/strength.h"

namespace simulator {
namespace {

constexpr int parameterBoxY = 150;
constexpr int parameterBufferSize = 80;
constexpr int pauseBeforeRun = 2;

void reportOptionsProblem(screen::Graphics& gfx, std::string_view what,
                          std::string_view optionsPath, int error) {
    screen::showMessageBox(gfx, "Error !!!", screen::red, what, optionsPath,
                           "Reason: " + platform::systemReason(error), "Press any key to continue");
}

// The season folder could not be made current again after the simulator: what korvant writes
// next would land in the wrong folder, so the program ends here.
[[noreturn]] void endOnLostFolder(screen::Graphics& gfx, std::string_view folder) {
    screen::showMessageBox(gfx, "Error !!!", screen::red,
                           "The season folder could not be made current again:", folder,
                           "Nothing more is written; start korvant again to go on",
                           "Press any key to end the program");
    throw platform::ProgramExit(1);
}

// Puts the options file and the current folder back at the end of a session, also when the
// session is left by an exception (a closed window, graphics that cannot come back).
class SessionRestore {
public:
    SessionRestore(screen::Graphics& gfx, korvant::Context& ctx) : gfx_(gfx), ctx_(ctx) {}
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
        const platform::FileStatus restored = restoreGameOptions(saved_, optionsPath_);
        if (!restored && report) {
            reportOptionsProblem(gfx_, "The game options could not be put back:", optionsPath_,
                                 restored.error());
        }
        if (!platform::restoreFolder(ctx_.state.savedFolder) && report) {
            endOnLostFolder(gfx_, ctx_.state.savedFolder);
        }
    }

private:
    screen::Graphics& gfx_;
    korvant::Context& ctx_;
    std::string optionsPath_;
    SavedOptions saved_;  // nothing to put back until a patch found the file
    bool active_ = true;
};

// Makes the game folder current for the simulator; when it cannot, the box says so and
// nothing is started (a program of that name in another folder is never run instead).
bool enterGameFolder(screen::Graphics& gfx, korvant::SeasonState& state) {
    cutToGameFolder(state.gamePath);
    if (platform::restoreFolder(state.gamePath)) {
        return true;
    }
    screen::showMessageBox(gfx, "Error !!!", screen::red,
                           "The game folder could not be opened:", state.gamePath,
                           "The game was not started", "Press any key to continue");
    return false;
}

std::vector<std::string> askParameters(screen::Graphics& gfx) {
    std::string text;
    screen::inputLine(gfx, parameterBoxY,
                      "Please input parameters for your Indycar 2 (ENTER for none)",
                      parameterBufferSize, text);
    return simulatorArguments(text);
}

void patchOptions(screen::Graphics& gfx, korvant::Context& ctx, SessionRestore& restore) {
    std::string optionsPath = optionsFilePath(ctx.state.gamePath);
    const SavedOptions saved = patchGameOptions(optionsPath, ctx.state.race);
    if (saved.failed) {
        reportOptionsProblem(gfx, "The game options could not be patched:", optionsPath,
                             saved.error);
    }
    restore.optionsPatchedAt(std::move(optionsPath), saved);
}

// A DOS simulator needs DOSBox, and parameters DOS and DOSBox can pass on; the user is told
// what stopped it. True when a box said so: the simulator did not run, and the result files
// it would have written are not asked for as well.
bool showDosRunFailure(screen::Graphics& gfx, int status) {
    if (status == dos::runNoDosbox) {
        screen::showMessageBox(
            gfx, "Error !!!", screen::red,
            "Your Indycar 2 is a DOS program and DOSBox was not found", KORVANT_DOSBOX_INSTALL_HINT,
            "or set KORVANT_DOSBOX to the DOSBox program to use", "Press any key to continue");
    } else if (status == dos::runBadDosboxSetting) {
        screen::showMessageBox(
            gfx, "Error !!!", screen::red,
            "Your Indycar 2 is a DOS program and KORVANT_DOSBOX names no program:",
            dos::badDosboxSetting().value_or(""),
            "Set it to the DOSBox program to use, or unset it", "Press any key to continue");
    } else if (status == dos::runCommandTailRefused) {
        screen::showMessageBox(gfx, "Error !!!", screen::red,
                               "Your Indycar 2 is a DOS program and cannot get these parameters",
                               "At most 126 characters, and none of < > | %",
                               "Press any key to continue");
    } else {
        return false;
    }
    return true;
}

// Hands the machine to the simulator and takes it back with the race menu drawn. The result
// files are noted as they are just before the simulator starts. False when a DOS simulator
// could not be run, after the box that says why.
bool runSimulator(screen::Graphics& gfx, korvant::Context& ctx,
                  const std::vector<std::string>& arguments, SessionResults& results,
                  const std::vector<std::string>& resultPaths) {
    gfx.present();
    ctx.clock.pause(pauseBeforeRun);
    gfx.shutdown();
    results.markStart(resultPaths);
    const int status = dos::runProgram(ctx.state.gameExeName, arguments);
    gfx.start();
    screen::drawMenuScreen(gfx, ctx.state);
    return !showDosRunFailure(gfx, status);
}

void showMissingFile(screen::Graphics& gfx, std::string_view what, std::string_view path,
                     std::string_view consequence) {
    screen::showMessageBox(gfx, "Error !!!", screen::red, what, path, consequence,
                           "Press any key to continue");
}

// The closing box of a session that completed; a window closed there leaves the session
// completed.
void showSessionOver(screen::Graphics& gfx, std::string_view line1, std::string_view line2) {
    try {
        screen::showMessageBox(gfx, "Info !", screen::white, line1, line2,
                               "Press any key to continue");
    } catch (const screen::CloseRequested&) {
        throw ClosedAfterSession{};
    }
}

// A result file the simulator did not write in this session: the box names it; the file is
// left as it is.
void showOldFile(screen::Graphics& gfx, std::string_view path, std::string_view consequence) {
    showMissingFile(gfx,
                    "The game saved no new results: this file is from an earlier session:", path,
                    consequence);
}

// True when the session left a fresh file at `path`; otherwise the box for a missing or an
// old file.
bool hasFreshFile(screen::Graphics& gfx, const SessionResults& results, std::string_view path,
                  std::string_view missing, std::string_view consequence) {
    switch (results.check(path)) {
        case ResultFile::Fresh:
            return true;
        case ResultFile::Missing:
            showMissingFile(gfx, missing, path, consequence);
            return false;
        case ResultFile::Old:
            showOldFile(gfx, path, consequence);
            return false;
    }
    return false;
}

}  // namespace

int runQualifyingSession(screen::Graphics& gfx, korvant::Context& ctx) {
    korvant::SeasonState& state = ctx.state;
    completePath(state.qualResultsPath, "qual.stn",
                 korvant::simulatorQualifyingName(state.raceTag));
    platform::rememberFolder(state.savedFolder);
    screen::showMessageBox(gfx, "Info !", 0, "Now the game will start !!!!",
                           "Please qualify and save the qualification results with correct name",
                           "Press any key to continue");
    SessionRestore restore(gfx, ctx);
    if (!enterGameFolder(gfx, state)) {
        restore.putBack();
        return 1;
    }
    const std::vector<std::string> arguments = askParameters(gfx);
    patchOptions(gfx, ctx, restore);
    // The saved game's name is known before the run; it is completed here so that the file
    // can be noted as the simulator finds it.
    completePath(state.saveFilePath, "racesave.bin", "racesave.bin");
    SessionResults results;
    if (!runSimulator(gfx, ctx, arguments, results, {state.saveFilePath, state.qualResultsPath})) {
        restore.putBack();
        return 1;
    }
    restore.putBack();

    constexpr std::string_view noRace = "I can't start the race";
    if (!hasFreshFile(gfx, results, state.saveFilePath,
                      "Saved qualify results (BIN file) was not found", noRace) ||
        !hasFreshFile(gfx, results, state.qualResultsPath,
                      "Following file (qualify results) was not found:", noRace)) {
        return 1;
    }
    showSessionOver(gfx, "Qualification is over !!!!", "Now you can run the race session");
    return 0;
}

int runRaceSession(screen::Graphics& gfx, korvant::Context& ctx) {
    korvant::SeasonState& state = ctx.state;
    completePath(state.raceResultsPath, "race.stn", korvant::raceReportName(state.raceTag));
    platform::rememberFolder(state.savedFolder);
    screen::showMessageBox(
        gfx, "Info !", 0, "Now the game will start !!!!",
        "Please run the Race and save the race results with correct name",
        "You may also exit the race and return later to race, but do not save results",
        "Press any key to continue");
    SessionRestore restore(gfx, ctx);
    if (!enterGameFolder(gfx, state)) {
        restore.putBack();
        return 1;
    }
    const std::vector<std::string> arguments = askParameters(gfx);
    patchOptions(gfx, ctx, restore);
    varyDriverStrengths(gfx, ctx);
    SessionResults results;
    if (!runSimulator(gfx, ctx, arguments, results, {state.raceResultsPath})) {
        restore.putBack();  // the roster stays varied, as after a race without results
        return 1;
    }
    const bool raced = results.check(state.raceResultsPath) == ResultFile::Fresh;
    if (raced) {
        restoreDriverStrengths(gfx, ctx);
    }
    restore.putBack();

    if (!hasFreshFile(gfx, results, state.raceResultsPath,
                      "Following file (Race results) was not found:",
                      "I can't generate the standings and statistics")) {
        return 1;
    }
    showSessionOver(gfx, "Race is over !!!!", "Now you can generate the standings and statistics");
    return 0;
}

}  // namespace simulator
