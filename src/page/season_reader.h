#pragma once
// Reading korvant's season folder for the season page: the state file, the calendar, the
// player's name from the car set's roster, and the lines of the per-race reports. Every
// reader is tolerant: a missing or damaged file gives an empty result, never an exception.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/text_lines.h"

namespace page {

// One race line of korvant.cal.
struct CalendarRace {
    int number = 0;
    std::string eventName;
    std::string trackName;
};

// korvant.cal: the races it lists (fewer than announced when the file ends early).
struct Calendar {
    int announcedRaces = 0;  // line 1, low 8 bits
    std::vector<CalendarRace> races;
};

// korvant.ini: the race to run next and the simulator's executable path.
struct SeasonProgress {
    int nextRace = 1;
    std::string simulatorPath;
};

// A file of the season folder (a DOS path text joined to the folder).
std::string seasonFile(std::string_view folder, std::string_view name);

// Before the season is read: a change of it that a killed korvant left unfinished is completed
// or taken back, while no korvant holds the season (the page is then read as after or before
// it, never between). True when the season can be read, with what was done in `told` (empty
// when nothing was); false with the reason in `told` when it cannot be now (a korvant is
// changing the season, or the change names files outside it, or cannot be finished).
bool settleUnfinishedChange(std::string_view folder, std::string& told);

// What reading korvant.cal gave: the calendar when Read; Missing when the folder has no
// korvant.cal; Unreadable (with the host's error code) when it could not be read whole.
struct CalendarFile {
    using Status = formats::TextLines::Status;
    Status status = Status::Missing;
    int error = 0;
    Calendar calendar;
};
CalendarFile readCalendar(std::string_view folder);

// The names of files that are there but could not be read: what was read of the season is not
// all of it.
using UnreadFiles = std::vector<std::string>;

// The state file; nothing when it is missing or damaged (2 bytes or less, or shorter than the
// path length it gives). One that is there but cannot be read is added to `unread`.
std::optional<SeasonProgress> readSeasonProgress(std::string_view folder, UnreadFiles& unread);

// The player's name, line 10 of the car set's roster below the simulator's folder (a relative
// simulator path counts from the season folder). Empty when the roster cannot be read; one
// that is there but cannot be read is added to `unread`.
std::string readPlayerName(std::string_view folder, std::string_view simulatorPath,
                           UnreadFiles& unread);

// The lines of a text report (CR dropped, each without its line feed).
struct ReportLines {
    using Status = formats::TextLines::Status;
    Status status = Status::Missing;
    std::vector<std::string> lines;
    // Unreadable because of what it holds (a NUL byte: no text report), not because reading
    // it failed.
    bool notText = false;
};
// Reads a text report in pieces of at most bufferSize - 1 characters, as korvant does. A file
// that cannot be read whole, or that holds a NUL byte (not a text report), is Unreadable.
ReportLines readReportLines(std::string_view path, std::size_t bufferSize);

// The calendar of a kept season that has no korvant.cal of its own (an older korvant kept
// none): its races as its own captured results name them (the second line of each NNrace.stn,
// "Race No NN at 'EVENT' ('TRACK' track)"), up to the last of them; `current` when it holds
// no such result.
Calendar calendarOfReports(std::string_view folder, const Calendar& current);

}  // namespace page
