/*
 * Makes changes to the game folder as recoverable transactions and undoes a session that was cut
 * short. A session gathers its steps in a GameChange, whose commit also tries to finish a change
 * that failed after its commit point. At start recoverGameFiles first settles a half-made
 * transaction; then putBackInterruptedSession reads the session record, checks the paths in it,
 * turns its entries into steps and removes the record in the same commit. Put-back outcomes travel
 * as sentences with a "; " in them, where showRecoveryBox breaks the line. A failure at start ends
 * the program, a refusal only warns.
 */
#include "simulator/game_changes.h"

#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "platform/program_exit.h"
#include "platform/text.h"
#include "records/race_files.h"
#include "screen/panels.h"
#include "simulator/game_options.h"
#include "simulator/session_paths.h"
#include "simulator/strength.h"
#include "views/menu_screen.h"

namespace simulator {
namespace {

using formats::PutBackFile;

// One spelling of a path text: lower case, "\" for every separator.
std::string normalPath(std::string_view path) {
    // Only for comparing: a path may differ from ours in case or separators, so
    // "C:/Game/GAMEOPTS.CFG" and "c:\game\gameopts.cfg" both become the latter.
    std::string normal = platform::lowerCase(path);
    std::replace(normal.begin(), normal.end(), '/', '\\');
    return normal;
}

// The files a put-back record may name: the installation's options file, roster and backup.
bool isSessionFile(const korvant::SeasonState& state, std::string_view path) {
    const std::string options = optionsFilePath(withoutTrailingSeparator(gameFolder(state)));
    const std::string normal = normalPath(path);
    return normal == normalPath(options) || normal == normalPath(state.rosterPath) ||
           normal == normalPath(rosterBackupPath(state.rosterPath));
}

PutBack putBackOf(PutBack::Outcome outcome, std::string sentence) {
    PutBack result;
    result.outcome = outcome;
    result.sentence = std::move(sentence);
    return result;
}

PutBack putBackFailed(const std::string& label, platform::FileStatus status, std::string path) {
    PutBack result = putBackOf(PutBack::Outcome::Failed,
                               "The " + label + " was interrupted; it could not be put back (" +
                                   status.reason() + ": " + path + ").");
    result.status = status;
    result.failedPath = std::move(path);
    return result;
}

// What was put back, in words: "the game options", "the drivers' roster" or both.
std::string whatWasPutBack(const formats::SessionRecord& record) {
    const bool options =
        std::any_of(record.files.begin(), record.files.end(),
                    [](const PutBackFile& f) { return f.kind == PutBackFile::Kind::Block; });
    const bool roster =
        std::any_of(record.files.begin(), record.files.end(),
                    [](const PutBackFile& f) { return f.kind != PutBackFile::Kind::Block; });
    if (options && roster) {
        return "the game options and the drivers' roster have been put back.";
    }
    return roster ? "the drivers' roster has been put back."
                  : "the game options have been put back.";
}

// Adds one file's put-back to the change; a failure when the file cannot be read.
platform::FileStatus addPutBack(GameChange& change, const PutBackFile& file) {
    switch (file.kind) {
        case PutBackFile::Kind::Block: {
            formats::OptionsBlock block{};
            // Copies no more than the block holds; a shorter record leaves the rest of the block
            // zero.
            std::copy_n(file.bytes.begin(), std::min(file.bytes.size(), block.size()),
                        block.begin());
            SavedOptions saved;
            saved.block = block;
            // Without this restoreGameOptions would return at once and add nothing.
            saved.found = true;
            // Only the block is replaced in the file as it is now, so later bytes the simulator
            // changed survive; a missing options file adds no step and counts as success.
            return restoreGameOptions(change.transaction(), saved, file.path);
        }
        case PutBackFile::Kind::Whole:
            change.write(file.path, file.bytes, platform::FileMode::Binary,
                         {.readOnly = file.readOnly, .overReadOnly = true});
            return {};
        case PutBackFile::Kind::Absent:
            // The file did not exist before the session, so putting it back means removing it.
            change.remove(file.path, true);
            return {};
    }
    return {};
}

void endAfterBox(screen::Graphics& gfx, std::string_view sentence) {
    showRecoveryBox(gfx, "Error !!!", screen::red, sentence);
    // The throw keeps callers from running on, which is why their Failed cases need no break.
    throw platform::ProgramExit(1);
}

}  // namespace

std::string gameFolder(const korvant::SeasonState& state) {
    return gameFolderOf(state.carSetFolder);
}

std::string sessionRecordPath(const korvant::SeasonState& state) {
    return gameFolder(state) + sessionRecordName;
}

// folder_ is declared before change_, so it is already set when change_ is built from it; swapping
// the two members would pass an unset string.
GameChange::GameChange(const korvant::SeasonState& state, std::string_view label)
    : folder_(withoutTrailingSeparator(gameFolder(state))), change_(folder_, label) {}

void GameChange::write(std::string_view path, std::string_view bytes, platform::FileMode mode,
                       store::Transaction::WriteOptions options) {
    change_.write(path, bytes, mode, options);
    empty_ = false;
}

void GameChange::remove(std::string_view path, bool overReadOnly) {
    change_.remove(path, overReadOnly);
    empty_ = false;
}

store::CommitResult GameChange::commit() {
    store::CommitResult result = change_.commit();
    // A failure before the commit point goes back to the caller as it is; only a committed change
    // may be completed here.
    if (result.ok() || !result.committed) {
        return result;
    }
    // Past the commit point the change is made whole by doing its steps again.
    const store::Recovery again = store::recover(folder_);
    if (again.outcome == store::Recovery::Outcome::Completed) {
        // Only the status is cleared; failedPath stays as the first attempt left it. Any other
        // recovery outcome keeps the original failure.
        result.status = {};
    }
    return result;
}

PutBack putBackInterruptedSession(const korvant::SeasonState& state) {
    const std::string recordPath = sessionRecordPath(state);
    const platform::FileContents bytes = platform::wholeFile(recordPath);
    if (bytes.no()) {
        return {};
    }
    if (bytes.unknown()) {
        return putBackFailed("last simulator session", platform::FileStatus::failure(bytes.error()),
                             recordPath);
    }
    const std::optional<formats::SessionRecord> record =
        formats::decodeSessionRecord(bytes.bytes());
    // The whole record is checked before any step is added, so one foreign path refuses it all and
    // its valid entries are not written either.
    if (!record ||
        !std::all_of(record->files.begin(), record->files.end(),
                     [&](const PutBackFile& f) { return isSessionFile(state, f.path); })) {
        return putBackOf(PutBack::Outcome::Refused,
                         "A record of an interrupted session is not one of this game's; it was "
                         "left as it is (" +
                             recordPath + ").");
    }
    GameChange change(state, record->label);
    for (const PutBackFile& file : record->files) {
        if (const platform::FileStatus added = addPutBack(change, file); !added) {
            // Leaves without committing, so the record's removal is not carried out and the next
            // start can try again.
            return putBackFailed(record->label, added, file.path);
        }
    }
    // In the same change as the files: removed earlier, a crash would lose what to put back;
    // removed later, the next start could put old contents over files changed since.
    change.remove(recordPath, true);
    const store::CommitResult committed = change.commit();
    if (!committed.ok()) {
        return putBackFailed(record->label, committed.status, committed.failedPath);
    }
    return putBackOf(PutBack::Outcome::PutBack,
                     "The " + record->label + " was interrupted; " + whatWasPutBack(*record));
}

void reportOptionsProblem(screen::Graphics& gfx, std::string_view what,
                          std::string_view optionsPath, int error) {
    screen::showMessageBox(gfx, "Error !!!", screen::red, what, optionsPath,
                           "Reason: " + platform::systemReason(error), "Press any key to continue");
}

void reportGameChangeProblem(screen::Graphics& gfx, const korvant::SeasonState& state,
                             const store::CommitResult& result, bool optionsInChange,
                             std::string_view optionsWhat, std::string_view rosterWhat) {
    // The file under the name the player knows it by, when it is one of the session's.
    std::string shown = result.failedPath;
    for (const std::string& known :
         {state.rosterPath, rosterBackupPath(state.rosterPath),
          optionsFilePath(withoutTrailingSeparator(gameFolder(state)))}) {
        if (normalPath(known) == normalPath(shown)) {
            shown = known;
        }
    }
    // A failure on the put-back record itself, which lies in the game folder and not in the car
    // set, gets the options' box when the options were part of the change.
    if (!optionsInChange || normalPath(shown).find(korvant::carSetSubfolder) != std::string::npos) {
        reportRosterProblem(gfx, rosterWhat, shown, result.status.error());
    } else {
        reportOptionsProblem(gfx, optionsWhat, shown, result.status.error());
    }
}

void showRecoveryBox(screen::Graphics& gfx, std::string_view title, int colour,
                     std::string_view sentence) {
    // For "a; b" cut is 1: the first line is "a;" and the second starts at 3 with "b". Without ";
    // " the second line is empty.
    const std::size_t cut = sentence.find("; ");
    const std::string_view first =
        cut == std::string_view::npos ? sentence : sentence.substr(0, cut + 1);
    const std::string_view second =
        cut == std::string_view::npos ? std::string_view() : sentence.substr(cut + 2);
    screen::showMessageBox(gfx, title, colour, first, second, "Press any key to continue");
}

void recoverGameFiles(screen::Graphics& gfx, const korvant::Context& ctx) {
    const korvant::SeasonState& state = ctx.state;
    // Runs before the session record is read, because that record and the patched files are
    // written in one change and agree only once it is finished or taken back.
    const store::Recovery recovery = store::recover(withoutTrailingSeparator(gameFolder(state)));
    switch (recovery.outcome) {
        case store::Recovery::Outcome::Nothing:
            break;
        case store::Recovery::Outcome::Completed:
        case store::Recovery::Outcome::TakenBack:
            showRecoveryBox(gfx, "Info !!", 0, recovery.sentence);
            break;
        case store::Recovery::Outcome::Refused:
            showRecoveryBox(gfx, "Warning !!", screen::red, recovery.sentence);
            break;
        case store::Recovery::Outcome::Failed:
            endAfterBox(gfx, recovery.sentence);
    }
    store::removeLeftovers(state.carSetFolder);
    const PutBack putBack = putBackInterruptedSession(state);
    switch (putBack.outcome) {
        case PutBack::Outcome::Nothing:
            break;
        case PutBack::Outcome::PutBack:
            showRecoveryBox(gfx, "Info !!", 0, putBack.sentence);
            break;
        case PutBack::Outcome::Refused:
            // Start-up goes on, but the record stays, and a later session's prepare makes no patch
            // while it is refused.
            showRecoveryBox(gfx, "Warning !!", screen::red, putBack.sentence);
            break;
        case PutBack::Outcome::Failed:
            endAfterBox(gfx, putBack.sentence);
    }
}

}  // namespace simulator
