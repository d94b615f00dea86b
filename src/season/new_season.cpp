/*
 * Moves what an earlier season left in the season folder into an archive folder and writes the
 * first state file, as one change. startNewSeason lists the folder and keeps the entries with a
 * season file's name; with none left over it only writes the state file. Otherwise the
 * modification dates name the archive folder, and the state file, the moves and a copy of the
 * calendar are queued in a transaction and committed together. A failure up to the commit ends in
 * a box saying that nothing moved; one after it goes to recovery, which has to carry the change
 * through.
 */
#include "season/new_season.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/file_times.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/race_files.h"
#include "screen/graphics.h"
#include "season/fatal_error.h"
#include "season/race_history.h"
#include "season/state_file.h"
#include "store/transaction.h"

namespace korvant {

namespace {

constexpr std::string_view seasonsFolder = "seasons";
constexpr std::int64_t nsPerSecond = 1'000'000'000;

bool isTwoDigits(std::string_view text) {
    return text.size() == 2 && std::isdigit(static_cast<unsigned char>(text[0])) &&
           std::isdigit(static_cast<unsigned char>(text[1]));
}

// NN followed by one of the race report endings.
bool isRaceReportName(std::string_view name) {
    // The comparison is exact, so the caller passes a lower-case name. "03race.stn" has 2 + 8
    // characters and matches; "3race.stn" fits none of the three lengths.
    for (std::string_view ending : {"qual_r.stn", "race.stn", "stand.stn"}) {
        if (name.size() == 2 + ending.size() && isTwoDigits(name.substr(0, 2)) &&
            name.substr(2) == ending) {
            return true;
        }
    }
    return false;
}

// The oldest and newest modification (seconds) among the files; the history folder holds
// copies of the same season's files and does not count.
std::pair<std::int64_t, std::int64_t> modificationSpan(const std::vector<std::string>& files) {
    // The limits start crossed over, so first > last stays true until one file gives a stamp; that
    // file then sets both.
    std::int64_t first = std::numeric_limits<std::int64_t>::max();
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    for (const std::string& name : files) {
        if (platform::lowerCase(name) == historyFolderName) {
            continue;
        }
        // A file whose stamp is not found is passed over and has no say in the dates.
        const platform::FileStampAnswer answer = platform::fileStamp(name);
        if (answer.kind == platform::FileStampAnswer::Kind::Found) {
            const std::int64_t seconds = answer.stamp.modifiedNs / nsPerSecond;
            first = std::min(first, seconds);
            last = std::max(last, seconds);
        }
    }
    // Still crossed means no file gave a stamp, for instance when only the history folder is left.
    // Both dates are then taken from the current time.
    if (first > last) {
        first = last = platform::hostTimeNs() / nsPerSecond;
    }
    return {first, last};
}

std::string inFolder(std::string_view folder, std::string_view name) {
    return platform::joinPath(folder, name);
}

// The box of a start of a new season that did not happen: nothing was moved, no korvant.ini
// written (the next start tries again).
[[noreturn]] void failToMove(screen::Graphics& gfx, std::string_view name,
                             const std::string& folder, std::string_view reason) {
    // The reason goes straight in front of the fixed sentence, so a caller that has one ends it
    // with " - ".
    failWithBox(
        gfx, "Error !!!", screen::red,
        "The last season's files could not be moved to '" + folder + "':", name,
        std::string(reason) + "Nothing was moved or deleted: the new season did not start !",
        "Press any key to exit, and correct this error !");
}

// The season files among a folder's entries, in name order.
std::vector<std::string> seasonFilesAmong(const std::vector<std::string>& entries) {
    std::vector<std::string> files;
    for (const std::string& name : entries) {
        if (isSeasonFileName(name)) {
            files.push_back(name);
        }
    }
    return files;
}

// The file of a failed change, by its name in the season folder ("seasons\...\korvant.pts").
std::string seasonName(const std::string& own, const std::string& failedPath) {
    // With the folder "/s/one", the path "/s/one/seasons/a/korvant.pts" becomes
    // "seasons\a\korvant.pts"; the + 1 drops the separator. A path outside the folder stays whole
    // apart from its slashes.
    const std::string folder = store::absolutePath(own);
    std::string name = failedPath;
    if (name.size() > folder.size() + 1 && name.starts_with(folder)) {
        name = name.substr(folder.size() + 1);
    }
    for (char& c : name) {
        c = c == '/' ? '\\' : c;
    }
    return name;
}

}  // namespace

bool isSeasonFileName(std::string_view name) {
    // Lowered once here, because the constants and isRaceReportName are compared exactly.
    const std::string lower = platform::lowerCase(name);
    return lower == databaseFileName || lower == databaseTempFileName || lower == "season.html" ||
           lower == historyFolderName || isRaceReportName(lower);
}

std::vector<std::string> seasonFilesInFolder() {
    return seasonFilesAmong(platform::folderEntries("").value_or(std::vector<std::string>{}));
}

std::string seasonArchiveFolder(const std::vector<std::string>& files) {
    const auto [first, last] = modificationSpan(files);
    const std::string base =
        inFolder(seasonsFolder, platform::localDate(first) + "-" + platform::localDate(last));
    std::string name = base;
    // The suffix is added to the base and not to the last name tried, so a second clash gives "-3"
    // and not "-2-3".
    for (int suffix = 2; platform::exists(name); ++suffix) {
        name = base + "-" + std::to_string(suffix);
    }
    return name;
}

void startNewSeason(screen::Graphics& gfx, Context& ctx, const std::string& stateBytes) {
    const std::string& own = ctx.state.ownFolder;
    const std::string statePath = platform::joinPath(own, stateFileName);
    // Read here and not through seasonFilesInFolder, which turns an unreadable folder into an
    // empty list: that would pass for a folder without old files, and the state file would be
    // written beside them.
    const std::optional<std::vector<std::string>> entries = platform::folderEntries(own);
    if (!entries) {
        failWithBox(gfx, "Error !!!", screen::red, "The season folder could not be read:", own,
                    "Nothing was moved or deleted: the new season did not start !",
                    "Press any key to exit, and correct this error !");
    }
    const std::vector<std::string> files = seasonFilesAmong(*entries);
    if (files.empty()) {
        writeFirstStateFile(gfx, statePath, stateBytes);
        return;
    }
    const std::string folder = seasonArchiveFolder(files);
    // A link of the seasons folder's name is not taken for it: nothing leaves the season.
    const std::string seasons = platform::joinPath(own, seasonsFolder);
    // A plain file of that name stops the start as well; a missing one does not.
    if (platform::fileExists(seasons).yes() && !platform::isPlainFolder(seasons)) {
        failToMove(gfx, seasonsFolder, folder, "");
    }
    store::Transaction change(own, "start of a new season (the last one kept in " + folder + ")");
    change.write(statePath, stateBytes, platform::FileMode::Binary);
    for (const std::string& name : files) {
        change.move(platform::joinPath(own, name), platform::joinPath(own, inFolder(folder, name)));
    }
    // The kept season keeps its calendar: its page names its own races.
    const platform::FileContents calendar =
        platform::wholeFile(platform::joinPath(own, calendarFileName));
    // Three answers: an unreadable calendar stops everything while the moves are only queued, a
    // missing one is simply not copied, and a readable one is written as a copy so that the
    // original stays for the new season.
    if (calendar.unknown()) {
        failToMove(gfx, calendarFileName, folder, reasonLine(calendar.error()) + " - ");
    }
    if (calendar.yes()) {
        change.write(platform::joinPath(own, inFolder(folder, calendarFileName)), calendar.bytes(),
                     platform::FileMode::Binary);
    }
    const store::CommitResult result = change.commit();
    if (!result.committed) {
        const std::string name = seasonName(own, result.failedPath);
        // Only a file directly in the season folder comes out of seasonName as a bare name, so
        // this picks out the state file, which has a box of its own.
        if (name == stateFileName) {
            failStateFileUnwritten(gfx, result.status.error());
        }
        failToMove(gfx, name, folder, reasonLine(result.status.error()) + " - ");
    }
    // Committed but not finished: the change can no longer be called off, so recovery gets one try
    // at once. If that does not complete it, the box must not say that nothing was moved.
    if (!result.ok() && store::recover(own).outcome != store::Recovery::Outcome::Completed) {
        failWithBox(gfx, "Error !!!", screen::red,
                    "The new season could not be completed in:", seasonName(own, result.failedPath),
                    reasonLine(result.status.error()),
                    "Press any key to exit: the next start completes it");
    }
}

}  // namespace korvant
