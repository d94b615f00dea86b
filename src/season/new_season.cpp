#include "season/new_season.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#include "platform/file_times.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/race_files.h"
#include "screen/graphics.h"
#include "season/fatal_error.h"
#include "season/race_history.h"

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
    std::int64_t first = std::numeric_limits<std::int64_t>::max();
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    for (const std::string& name : files) {
        if (platform::lowerCase(name) == historyFolderName) {
            continue;
        }
        const platform::FileStampAnswer answer = platform::fileStamp(name);
        if (answer.kind == platform::FileStampAnswer::Kind::Found) {
            const std::int64_t seconds = answer.stamp.modifiedNs / nsPerSecond;
            first = std::min(first, seconds);
            last = std::max(last, seconds);
        }
    }
    if (first > last) {
        first = last = platform::hostTimeNs() / nsPerSecond;
    }
    return {first, last};
}

std::string inFolder(std::string_view folder, std::string_view name) {
    return platform::joinPath(folder, name);
}

// Puts the moved files back where they were and removes the folder made for them (and
// seasons\ when it is left empty); false when a file cannot go back.
bool moveBack(const std::vector<std::string>& moved, std::string_view folder) {
    bool allBack = true;
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        allBack = platform::renameFile(inFolder(folder, *it), *it) && allBack;
    }
    if (allBack) {
        platform::removeEmptyFolder(folder);
        platform::removeEmptyFolder(seasonsFolder);
    }
    return allBack;
}

[[noreturn]] void failToMove(screen::Graphics& gfx, Context& ctx, const std::string& name,
                             bool allBack, const std::string& folder) {
    ctx.stateFile.close();
    platform::removeFile(stateFileName);
    failWithBox(gfx, "Error !!!", screen::red,
                "The last season's files could not be moved to '" + folder + "':", name,
                allBack
                    ? std::string("Nothing was moved or deleted: the new season did not start !")
                    : "Some of them are in '" + folder + "', nothing was deleted !",
                "Press any key to exit, and correct this error !");
}

}  // namespace

bool isSeasonFileName(std::string_view name) {
    const std::string lower = platform::lowerCase(name);
    return lower == databaseFileName || lower == databaseTempFileName || lower == "season.html" ||
           lower == historyFolderName || isRaceReportName(lower);
}

std::vector<std::string> seasonFilesInFolder() {
    std::vector<std::string> files;
    for (const std::string& name :
         platform::folderEntries("").value_or(std::vector<std::string>{})) {
        if (isSeasonFileName(name)) {
            files.push_back(name);
        }
    }
    return files;
}

std::string seasonArchiveFolder(const std::vector<std::string>& files) {
    const auto [first, last] = modificationSpan(files);
    const std::string base =
        inFolder(seasonsFolder, platform::localDate(first) + "-" + platform::localDate(last));
    std::string name = base;
    for (int suffix = 2; platform::exists(name); ++suffix) {
        name = base + "-" + std::to_string(suffix);
    }
    return name;
}

void keepEarlierSeasonApart(screen::Graphics& gfx, Context& ctx) {
    const std::vector<std::string> files = seasonFilesInFolder();
    if (files.empty()) {
        return;
    }
    const std::string folder = seasonArchiveFolder(files);
    if (!platform::makeFolder(seasonsFolder) || !platform::makeFolder(folder)) {
        failToMove(gfx, ctx, files.front(), moveBack({}, folder), folder);
    }
    std::vector<std::string> moved;
    for (const std::string& name : files) {
        if (!platform::renameFile(name, inFolder(folder, name))) {
            failToMove(gfx, ctx, name, moveBack(moved, folder), folder);
        }
        moved.push_back(name);
    }
}

}  // namespace korvant
