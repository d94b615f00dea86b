#pragma once
// The season calendar korvant.cal: the checks against the race number, the current race's
// entry read from its fixed columns, the track paths and the race folder's file paths.
//
// Line 1 holds the number of races, line 2 is free text, line 2 + k is race k. A race line,
// columns from 0: event name 4-23, track name 25-34, then decimal fields at 37, 43, 50, 57 and
// 62 and the compass code at 66-68.
#include <cstdint>
#include <string>
#include <string_view>

#include "records/context.h"
#include "records/race_files.h"
#include "records/season.h"

namespace korvant {

// ownFolder + "\races\NN\NN" + name, lower-cased ("...\races\07\07qual.txt").
std::string raceFilePath(const SeasonState& state, int raceNumber, std::string_view name);

// Columns 4-23, ending at the first pair of spaces or at the line end.
std::string readEventName(std::string_view line);

// Reading of the track name field (columns 25-34).
struct TrackField {
    enum class Status {
        Ok,         // the field holds a pair of spaces; the name ends there
        LineEnded,  // the line ends before the field is complete: the numbers are missing
        Unknown,    // ten characters without a pair of spaces, or not a plain folder name
    };
    Status status = Status::Ok;
    std::string name;
};
TrackField readTrackName(std::string_view line);

// The compass value of columns 66-68: E 0, NE 32, N 64, NW 96, W 128, SW 160, S 192, SE 224;
// upper case only, two-letter codes first, anything else 0.
std::uint8_t readDirection(std::string_view line);

// carCount, aiStrength, realStrength (signed 16-bit), raceTypeA, raceTypeB (times 10) and the
// direction of a race line.
void readRaceValues(std::string_view line, RaceEntry& race);

// The calendar step of start-up, with the own folder current: sets raceCount, the current race,
// the track paths (gamePath becomes the track data file) and qualRefPath. Ends the program
// after its message box on a calendar or track error; sets stopRequested after its message box
// when the race's real qualifying file is missing.
void readCalendar(Context& ctx);

}  // namespace korvant
