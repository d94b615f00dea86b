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
#include "screen/panels.h"
#include "simulator/fresh_results.h"
#include "simulator/game_changes.h"
#include "simulator/game_options.h"
#include "simulator/session_paths.h"
#include "simulator/strength.h"
#include "views/menu_screen.h"

namespace simulator {
namespace {

constexpr int parameterBoxY = 150;
constexpr int parameterBufferSize = 80;
constexpr int pauseBeforeRun = 2;

// The season folder could not be made current again after the simulator: what korvant writes
// next would land in the wrong folder, so the program ends here.
[[noreturn]] void endOnLostFolder(screen::Graphics& gfx, std::string_view folder) {
    screen::showMessageBox(gfx, "Error !!!", screen::red,
                           "The season folder could not be made current again:", folder,
                           "Nothing more is written; start korvant again to go on",
                           "Press any key to end the program");
    throw platform::ProgramExit(1);
}

// The session's changes of the game folder: the options patch and the variation are made as
// one change together with the put-back record, and put back in one change at the end, also
// when the session is left by an exception (a closed window, graphics that cannot come back);
// the current folder goes back too.
class SessionRestore {
public:
    SessionRestore(screen::Graphics& gfx, korvant::Context& ctx, std::string label)
        : gfx_(gfx), ctx_(ctx), label_(std::move(label)) {}
    ~SessionRestore() {
        if (active_) {
            putBack(false, false);  // on the way out of an exception: no box can be shown
        }
    }
    SessionRestore(const SessionRestore&) = delete;
    SessionRestore& operator=(const SessionRestore&) = delete;

    // Patches the options and, for a race, varies the roster.
    void prepare(bool vary) {
        const korvant::SeasonState& state = ctx_.state;
        // A put-back left pending (its end could not be written) comes first, so that the
        // patch starts from the files as they were.
        const PutBack pending = putBackInterruptedSession(state);
        if (pending.outcome == PutBack::Outcome::Failed ||
            pending.outcome == PutBack::Outcome::Refused) {
            showRecoveryBox(gfx_, "Error !!!", screen::red, pending.sentence);
            return;
        }
        GameChange change(state, label_);
        formats::SessionRecord record{label_, {}};
        optionsPath_ = optionsFilePath(state.gamePath);
        SavedOptions saved = patchGameOptions(change.transaction(), optionsPath_, state.race);
        if (saved.failed) {
            reportOptionsProblem(gfx_, "The game options could not be patched:", optionsPath_,
                                 saved.error);
        }
        if (saved.found) {
            record.files.push_back({formats::PutBackFile::Kind::Block, optionsPath_, false,
                                    std::string(saved.block.begin(), saved.block.end())});
        }
        if (vary) {
            varyDriverStrengths(gfx_, ctx_, change.transaction(), record);
        }
        if (record.files.empty()) {
            return;  // nothing is changed, nothing to put back
        }
        change.write(sessionRecordPath(state), formats::encodeSessionRecord(record),
                     platform::FileMode::Binary);
        if (const store::CommitResult done = change.commit(); !done.ok()) {
            reportGameChangeProblem(gfx_, ctx_.state, done, saved.found,
                                    "The game options could not be patched:",
                                    "The drivers' strength could not be varied:");
            return;
        }
        saved_ = saved;
        recordWritten_ = true;
    }

    // Puts the options back, the roster too when `raced`, and the folder; failures are told in
    // boxes when `report`. What cannot be put back now stays recorded for the next start.
    void putBack(bool report, bool raced) {
        active_ = false;
        if (recordWritten_ || raced) {
            putBackFiles(report, raced);
        }
        if (!platform::restoreFolder(ctx_.state.savedFolder) && report) {
            endOnLostFolder(gfx_, ctx_.state.savedFolder);
        }
    }

private:
    void putBackFiles(bool report, bool raced) {
        GameChange change(ctx_.state, label_);
        const platform::FileStatus read =
            restoreGameOptions(change.transaction(), saved_, optionsPath_);
        if (!read) {
            if (report) {
                reportOptionsProblem(gfx_, "The game options could not be put back:", optionsPath_,
                                     read.error());
            }
            return;  // the record stays: the next start puts the files back
        }
        // A roster whose backup cannot be read now is put back at the next start, with the
        // options, from the record.
        if (raced && !restoreDriverStrengths(gfx_, ctx_, change.transaction()) && recordWritten_) {
            return;
        }
        if (recordWritten_) {
            change.remove(sessionRecordPath(ctx_.state), true);
        }
        if (const store::CommitResult done = change.commit(); !done.ok() && report) {
            reportGameChangeProblem(gfx_, ctx_.state, done, saved_.found,
                                    "The game options could not be put back:",
                                    "The roster backup could not be put back:");
        }
    }

    screen::Graphics& gfx_;
    korvant::Context& ctx_;
    std::string label_;
    std::string optionsPath_;
    SavedOptions saved_;  // nothing to put back until a patch found the file
    bool recordWritten_ = false;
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
        case ResultFile::Unknown:
            screen::showMessageBox(
                gfx, "Error !!!", screen::red, "Following file could not be examined:", path,
                "Reason: " + platform::systemReason(results.error()), "Press any key to continue");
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
    SessionRestore restore(gfx, ctx, "qualifying session of race " + state.raceTag);
    if (!enterGameFolder(gfx, state)) {
        restore.putBack(true, false);
        return 1;
    }
    const std::vector<std::string> arguments = askParameters(gfx);
    restore.prepare(false);
    // The saved game's name is known before the run; it is completed here so that the file
    // can be noted as the simulator finds it.
    completePath(state.saveFilePath, "racesave.bin", "racesave.bin");
    SessionResults results;
    if (!runSimulator(gfx, ctx, arguments, results, {state.saveFilePath, state.qualResultsPath})) {
        restore.putBack(true, false);
        return 1;
    }
    restore.putBack(true, false);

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
    SessionRestore restore(gfx, ctx, "race session of race " + state.raceTag);
    if (!enterGameFolder(gfx, state)) {
        restore.putBack(true, false);
        return 1;
    }
    const std::vector<std::string> arguments = askParameters(gfx);
    restore.prepare(true);
    SessionResults results;
    if (!runSimulator(gfx, ctx, arguments, results, {state.raceResultsPath})) {
        restore.putBack(true, false);  // the roster stays varied, as after a race without results
        return 1;
    }
    restore.putBack(true, results.check(state.raceResultsPath) == ResultFile::Fresh);

    if (!hasFreshFile(gfx, results, state.raceResultsPath,
                      "Following file (Race results) was not found:",
                      "I can't generate the standings and statistics")) {
        return 1;
    }
    showSessionOver(gfx, "Race is over !!!!", "Now you can generate the standings and statistics");
    return 0;
}

}  // namespace simulator
