#include "season/undo.h"

#include <optional>
#include <string>
#include <vector>

#include "formats/season_files.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "records/race_files.h"
#include "season/penalty.h"
#include "season/race_history.h"
#include "season/season_lock.h"
#include "season/season_recovery.h"
#include "store/transaction.h"

namespace korvant {

namespace {

constexpr const char* undoneFolderName = "undone";

// The race to take back: the one before the race number of korvant.ini, kept in history.
struct UndoPlan {
    int race = 0;
    std::string tag;
    std::string history;    // history\NN
    std::string stateFile;  // the bytes of korvant.ini now
    std::uint8_t raceByteBefore = 0;
    std::optional<std::string> databaseBefore;  // korvant.pts before the race; none for race 1
};

// The highest race before `race` whose history is kept, 0 when none is. Once a race has been
// scored there is a korvant.pts, so a later race's history without one has lost its copy.
int earlierScoredRace(int race) {
    for (int earlier = race - 1; earlier >= 1; --earlier) {
        if (platform::isPlainFolder(raceHistoryFolder(earlier))) {
            return earlier;
        }
    }
    return 0;
}

// history\NN, when it is there, is a folder of the season folder itself: through a link of a
// season pack the undo would read and write where the link points.
bool keptOutsideTheSeason(const std::string& history) {
    return platform::exists(history) &&
           !(platform::isPlainFolder(historyFolderName) && platform::isPlainFolder(history));
}

// Reads what the undo needs; a reason in `why` when there is nothing to take back.
std::optional<UndoPlan> planUndo(std::string& why) {
    const std::optional<std::string> state = platform::readWholeFile(stateFileName);
    if (!state) {
        why = "korvant.ini can't be read: there is no season here to undo.";
        return std::nullopt;
    }
    const formats::StateFileReading reading = formats::decodeStateFile(*state);
    if (reading.status != formats::StateFileStatus::Ok) {
        why = "korvant.ini is damaged: nothing was changed.";
        return std::nullopt;
    }
    UndoPlan plan;
    plan.race = reading.raceNumber - 1;
    plan.tag = twoDigits(plan.race);
    plan.history = raceHistoryFolder(plan.race);
    plan.stateFile = *state;
    if (plan.race >= 1 && keptOutsideTheSeason(plan.history)) {
        why = plan.history + " is not a folder of this season (a link?): nothing was changed.";
        return std::nullopt;
    }
    const std::string keptState = platform::joinPath(plan.history, stateFileName);
    const std::optional<std::string> before =
        plan.race >= 1 ? platform::readWholeFile(keptState) : std::nullopt;
    if (!before || before->empty()) {
        why = plan.race < 1 ? "No race of this season has been scored yet: nothing to undo."
                            : "No scored race " + plan.tag + " is kept in " + plan.history +
                                  ": nothing to undo.";
        return std::nullopt;
    }
    plan.raceByteBefore = static_cast<std::uint8_t>((*before)[0]);
    const std::string keptDatabase = platform::joinPath(plan.history, databaseFileName);
    platform::FileContents kept = platform::wholeFile(keptDatabase);
    if (kept.unknown()) {
        // Never "there was none": that would remove korvant.pts.
        why = keptDatabase + " can't be read (" + kept.reason() + "): nothing was changed.";
        return std::nullopt;
    }
    if (kept.yes()) {
        plan.databaseBefore = std::move(kept.bytes());
    } else if (const int earlier = earlierScoredRace(plan.race); earlier != 0) {
        // Taking the missing copy for "there was none" would empty the standings of every race
        // before this one.
        why = keptDatabase + " is missing, though race " + twoDigits(earlier) +
              " was scored before it: nothing was changed.";
        return std::nullopt;
    }
    return plan;
}

// The reports of race NN, which the undo moves.
std::vector<std::string> raceReportNames(std::string_view tag) {
    return {qualifyingReportName(tag), raceReportName(tag), standingsReportName(tag)};
}

// history\NN\undone, or undone-2, undone-3 ... when an earlier undo of the race left one.
std::string freshUndoneFolder(const UndoPlan& plan) {
    const std::string base = platform::joinPath(plan.history, undoneFolderName);
    std::string folder = base;
    for (int suffix = 2; platform::exists(folder); ++suffix) {
        folder = base + "-" + std::to_string(suffix);
    }
    return folder;
}

// A folder of the season as the terminal shows it: the host's separators, a closing one.
std::string shownFolder(const std::string& folder) {
    return platform::withHostSeparators(folder + "\\");
}

void describePlan(const UndoPlan& plan, std::ostream& out) {
    out << "Undo the scoring of race " << plan.tag << ":\n"
        << "  korvant.pts goes back to how it was before race " << plan.tag
        << (plan.databaseBefore ? "" : " (there was none)") << ",\n"
        << "  the season goes back to race " << plan.tag << ",\n"
        << "  the race's reports and the korvant.pts that holds it move to "
        << shownFolder(freshUndoneFolder(plan)) << ".\n"
        << "Undo race " << plan.tag << "? [y/N] " << std::flush;
}

bool confirmed(std::istream& in) {
    std::string answer;
    return std::getline(in, answer) && !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

// korvant.ini with the race number of before the race.
std::string stateFileBefore(const UndoPlan& plan) {
    std::string state = plan.stateFile;
    state[0] = static_cast<char>(plan.raceByteBefore);
    return state;
}

// What the undo says when its change could not be made: the file the failure concerns.
std::string notChanged(const UndoPlan& plan, const std::string& undone,
                       const store::CommitResult& result) {
    const auto is = [&](std::string_view name) {
        return result.failedPath == store::absolutePath(name);
    };
    if (is(databaseFileName)) {
        return "korvant.pts could not be put back: nothing was changed.\n";
    }
    if (is(stateFileName)) {
        return "korvant.ini could not be written: nothing was changed.\n";
    }
    for (const std::string& report : raceReportNames(plan.tag)) {
        if (is(report)) {
            return report + " could not be moved to " + platform::withHostSeparators(undone) +
                   ": nothing was changed.\n";
        }
    }
    return "The files of race " + plan.tag + " could not be kept in " +
           platform::withHostSeparators(undone) + ": nothing was changed.\n";
}

// One change of the season: korvant.pts as it was before the race (or none), the race number
// before it, and the season files as the race left them in the undone folder (korvant.pts
// copied, the reports moved). All of it is done, or nothing.
int takeBack(const UndoPlan& plan, std::ostream& out) {
    const std::string undone = freshUndoneFolder(plan);
    const platform::FileContents scored = platform::wholeFile(databaseFileName);
    if (scored.unknown()) {
        out << "korvant.pts can't be read (" << scored.reason() << "): nothing was changed.\n";
        return 1;
    }
    store::Transaction change(platform::currentFolder(), "undo of race " + plan.tag);
    if (scored.yes()) {
        change.write(platform::joinPath(undone, databaseFileName), scored.bytes(),
                     platform::FileMode::Binary);
    }
    if (plan.databaseBefore) {
        change.write(databaseFileName, *plan.databaseBefore, platform::FileMode::Binary);
    } else if (scored.yes()) {
        change.remove(databaseFileName);
    }
    change.write(stateFileName, stateFileBefore(plan), platform::FileMode::Binary);
    for (const std::string& report : raceReportNames(plan.tag)) {
        // A report that cannot be told there or not is never taken for one that is not.
        const platform::FileAnswer found = platform::fileExists(report);
        if (found.unknown()) {
            out << report << " could not be examined (" << found.reason()
                << "): nothing was changed.\n";
            return 1;
        }
        if (found.yes()) {
            change.move(report, platform::joinPath(undone, report));
        }
    }
    const store::CommitResult result = change.commit();
    if (!result.committed) {
        out << notChanged(plan, undone, result);
        return 1;
    }
    if (!result.ok() &&
        store::recover(platform::currentFolder()).outcome != store::Recovery::Outcome::Completed) {
        out << "The undo of race " << plan.tag << " could not be finished ("
            << result.status.reason() << ": " << result.failedPath
            << "): the next start of korvant finishes it.\n";
        return 1;
    }
    out << "Race " << plan.tag << " was taken back: the season is at race " << plan.tag
        << " again, korvant.pts is as it was before it" << (plan.databaseBefore ? "" : " (none)")
        << ", and its files are in " << shownFolder(undone) << ".\n";
    return 0;
}

}  // namespace

bool recoverSeasonFirst(std::ostream& out, std::string_view change) {
    const std::string own = platform::currentFolder();
    const store::Recovery recovery = store::hasUnfinishedChange(own)
                                         ? store::recover(own, seasonChangeFolders(own))
                                         : store::recover(own);
    if (recovery.outcome == store::Recovery::Outcome::Nothing) {
        return true;
    }
    out << recovery.sentence << "\n";
    if (recovery.outcome == store::Recovery::Outcome::Failed ||
        recovery.outcome == store::Recovery::Outcome::Refused) {
        out << "Nothing was changed by the " << change << ".\n";
        return false;
    }
    return true;
}

int undoLastRace(std::istream& in, std::ostream& out) {
    if (!platform::exists(stateFileName)) {
        out << "There is no korvant.ini here: no season to undo.\n";
        return 1;
    }
    const platform::FileLock lock = takeSeasonLock();
    if (lock.status() == platform::FileLock::Status::Busy) {
        out << "This season is open in another korvant (process id " << seasonLockHolder(lock)
            << "): close it first. Nothing was changed.\n";
        return 1;
    }
    if (!lock.held()) {
        out << "The season lock file " << seasonLockFileName
            << " could not be opened: nothing was changed.\n";
        return 1;
    }
    if (!recoverSeasonFirst(out, "undo")) {
        return 1;
    }
    if (hasPenaltyToTakeBack()) {
        return undoLastPenalty(in, out);
    }
    std::string why;
    const std::optional<UndoPlan> plan = planUndo(why);
    if (!plan) {
        out << why << "\n";
        return 1;
    }
    describePlan(*plan, out);
    if (!confirmed(in)) {
        out << "\nNothing was changed.\n";
        return 0;
    }
    return takeBack(*plan, out);
}

}  // namespace korvant
