/*
 * Turns the files of a season folder into the plain values the season page shows. Text files come
 * in through formats::readTextLines and the state file as raw bytes; the decoders in formats pick
 * out the fields, which are then copied into the page's own types. settleUnfinishedChange belongs
 * before the readers, and readPlayerName needs the simulator path that readSeasonProgress returns.
 * Failures travel as a status, as an empty result or as a path added to the caller's `unread`
 * list. Nothing is kept between calls.
 */
#include "page/season_reader.h"

#include <algorithm>
#include <optional>

#include "formats/fields.h"
#include "formats/result_files.h"
#include "formats/season_files.h"
#include "formats/simulator_setup.h"
#include "formats/text_lines.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/race_files.h"
#include "records/season.h"
#include "store/transaction.h"

namespace page {
namespace {

// The names without the blanks that fill their columns.
std::string withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    // A text of blanks only finds no last character and gives an empty string; "Oval  " finds
    // index 3 and keeps 4 characters.
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// The names of a race line, whatever korvant would say of its track field.
CalendarRace calendarRace(int number, std::string_view line) {
    const formats::RaceLine decoded = formats::decodeRaceLine(line);
    CalendarRace race;
    race.number = number;
    race.eventName = withoutTrailingBlanks(decoded.eventName);
    race.trackName = withoutTrailingBlanks(decoded.trackName);
    return race;
}

// The folder part of a path text: up to and including its last separator.
std::string_view folderOf(std::string_view path) {
    return path.substr(0, platform::afterLastBackslash(path));
}

}  // namespace

std::string seasonFile(std::string_view folder, std::string_view name) {
    return platform::joinPath(folder, name);
}

CalendarFile readCalendar(std::string_view folder) {
    // The count line, the free line and at most 255 races: nothing after them is read.
    constexpr std::size_t lineLimit = 2 + 255;
    // The limit bounds the work on an overlong file: with 255 races the last one sits at index
    // 256, the last of 257 lines.
    const formats::TextLines text = formats::readTextLines(
        seasonFile(folder, korvant::calendarFileName), korvant::lineBufferSize, lineLimit);
    CalendarFile file;
    file.status = text.status;
    file.error = text.error;
    // An empty file keeps the status Read, with no races and none announced.
    if (text.status != CalendarFile::Status::Read || text.lines.empty()) {
        return file;
    }
    Calendar& calendar = file.calendar;
    // Keeping the low 8 bits holds the count within 0 to 255, so an announced 258 counts as 2 and
    // the loop below never needs a line past the limit.
    calendar.announcedRaces =
        static_cast<int>(formats::decodeRaceCount(text.lines[0]).announced & 0xff);
    for (int k = 1; k <= calendar.announcedRaces; ++k) {
        // Race 1 is at index 2, after the count line and the free line.
        const std::size_t index = static_cast<std::size_t>(k) + 1;
        if (index >= text.lines.size()) {
            break;
        }
        calendar.races.push_back(calendarRace(k, text.lines[index]));
    }
    return file;
}

std::optional<SeasonProgress> readSeasonProgress(std::string_view folder, UnreadFiles& unread) {
    const std::string path = seasonFile(folder, korvant::stateFileName);
    platform::File file =
        platform::File::open(path, platform::OpenKind::Read, platform::FileMode::Binary);
    if (!file) {
        // A missing state file is an ordinary case and is not reported; any other reason for a
        // failed open is.
        if (!platform::meansMissing(file.error())) {
            unread.push_back(path);
        }
        return std::nullopt;
    }
    std::string bytes(formats::stateFileMaxSize, '\0');
    // Cut to the bytes actually read, so the decoder judges the file's real length and not the
    // zero padding.
    bytes.resize(file.read(bytes.data(), bytes.size()));
    // A short read can mean the end of the file or a failure; only this check tells them apart.
    if (file.readFailed()) {
        unread.push_back(path);
        return std::nullopt;
    }
    // korvant refuses more (race 0, paths beyond their fields); the page shows what it can.
    const formats::StateFileReading reading = formats::decodeStateFile(bytes);
    // Damaged content gives nothing but leaves `unread` alone, which here names only files that
    // failed to open or read.
    if (reading.status == formats::StateFileStatus::TooShort || !reading.pathComplete) {
        return std::nullopt;
    }
    SeasonProgress progress;
    progress.nextRace = reading.raceNumber;
    progress.simulatorPath = platform::lowerCase(reading.gamePath);
    return progress;
}

std::string readPlayerName(std::string_view folder, std::string_view simulatorPath,
                           UnreadFiles& unread) {
    std::string gameFolder(folderOf(simulatorPath));
    // A relative folder such as "sim\" is taken from the season folder, not from the program's
    // working folder.
    if (!platform::startsAtRootOrDrive(gameFolder)) {
        gameFolder = platform::joinPath(folder, gameFolder);
    }
    const std::string rosterPath = platform::joinPath(
        platform::joinPath(gameFolder, korvant::carSetSubfolder), formats::roster::fileName);
    // Reading stops at the player's line, as nothing after it is needed.
    const formats::TextLines lines = formats::readTextLines(rosterPath, korvant::lineBufferSize,
                                                            formats::roster::playerLineNumber);
    if (lines.status == formats::TextLines::Status::Unreadable) {
        unread.push_back(rosterPath);
    }
    return formats::roster::playerName(lines.lines);
}

// Lines are copied whatever the status, so a caller has to check the status before trusting them.
ReportLines readReportLines(std::string_view path, std::size_t bufferSize) {
    formats::TextLines text = formats::readTextLines(path, bufferSize);
    ReportLines report;
    report.status = text.status;
    for (const std::string& line : text.lines) {
        if (line.find('\0') != std::string::npos) {
            // A NUL byte: not a text report.
            return ReportLines{ReportLines::Status::Unreadable, {}, true};
        }
        report.lines.emplace_back(formats::withoutLineEnd(line));
    }
    return report;
}

bool settleUnfinishedChange(std::string_view folder, std::string& told) {
    // Cleared first, so the early return leaves it empty, which means nothing had to be done.
    told.clear();
    if (!store::hasUnfinishedChange(folder)) {
        return true;
    }
    // The lock is a local held until the function returns, so the whole recovery runs under it. It
    // is taken only when there is something to recover.
    const platform::FileLock lock =
        platform::FileLock::tryLock(seasonFile(folder, korvant::seasonLockFileName));
    if (!lock.held()) {
        told = lock.status() == platform::FileLock::Status::Busy
                   ? "a korvant is changing this season: run again once it is done"
                   : "the season lock could not be taken to finish an unfinished change";
        return false;
    }
    const store::Recovery recovery = store::recover(folder);
    told = recovery.sentence;
    if (recovery.outcome == store::Recovery::Outcome::Refused) {
        told += " (start korvant on the season to finish it)";
    }
    // Refused and Failed are the outcomes that keep the season from being read; in both, `told`
    // carries the recovery's sentence.
    return recovery.outcome != store::Recovery::Outcome::Refused &&
           recovery.outcome != store::Recovery::Outcome::Failed;
}

namespace {

// The event and track a captured race's second line names; nothing for another line.
std::optional<CalendarRace> raceOfReport(int number, std::string_view line) {
    constexpr std::string_view eventStart = " at '";
    constexpr std::string_view trackStart = "' ('";
    constexpr std::string_view trackEnd = "' track)";
    const std::size_t event = line.find(eventStart);
    // The search starts at the event marker, so a "' ('" earlier in the line is not mistaken for
    // the start of the track.
    const std::size_t track = line.find(trackStart, event == std::string_view::npos ? 0 : event);
    // Searched from the back, so a track name that itself contains the end marker is not cut
    // short.
    const std::size_t end = line.rfind(trackEnd);
    if (line.find("Race No ") == std::string_view::npos || event == std::string_view::npos ||
        track == std::string_view::npos || end == std::string_view::npos || end < track) {
        return std::nullopt;
    }
    CalendarRace race;
    race.number = number;
    // In "Race No 03 at 'Cup' ('Oval' track)" the event marker is at 10 and the track marker at
    // 18: the name starts at 15 and has 18 - 10 - 5 = 3 characters.
    race.eventName = withoutTrailingBlanks(
        line.substr(event + eventStart.size(), track - event - eventStart.size()));
    race.trackName = withoutTrailingBlanks(
        line.substr(track + trackStart.size(), end - track - trackStart.size()));
    return race;
}

}  // namespace

Calendar calendarOfReports(std::string_view folder, const Calendar& current) {
    Calendar calendar;
    // Every number is tried, so a gap does not end the search; a missing, unreadable or one-line
    // report is skipped.
    for (int number = 1; number <= formats::calendarRaceLimit; ++number) {
        const ReportLines report =
            readReportLines(seasonFile(folder, korvant::raceReportName(korvant::twoDigits(number))),
                            formats::reportLineBufferSize);
        if (report.status == ReportLines::Status::Read && report.lines.size() >= 2) {
            if (const std::optional<CalendarRace> race = raceOfReport(number, report.lines[1])) {
                calendar.races.push_back(*race);
            }
        }
    }
    if (calendar.races.empty()) {
        return current;
    }
    // Races were added in rising order, so the last has the highest number. Reports 1 and 4 alone
    // give two races and 4 announced: look races up by `number`, not by position.
    calendar.announcedRaces = calendar.races.back().number;
    return calendar;
}

}  // namespace page
