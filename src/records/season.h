#pragma once
// The season's records: the fixed limits, the current race's calendar entry and the season
// state. Data only; every subsystem reads them, and the operations on them live in their own
// modules.
#include <cstdint>
#include <string>

#include "formats/season_files.h"

namespace korvant {

// Fixed limits of the records.
constexpr std::size_t pathLimit = formats::storedPathLimit;  // characters of a path text
constexpr std::size_t exeNameLimit = formats::exeNameLimit;  // characters of gameExeName
constexpr std::size_t lineBufferSize = 250;                  // text lines: at most 249 characters
constexpr std::size_t nameLimit = 29;                        // characters of a driver name
constexpr int maxRaces = formats::calendarRaceLimit;         // race numbers have two digits

// The current race's line of the calendar.
struct RaceEntry {
    std::string eventName;  // up to 20 characters
    std::string trackName;  // up to 8 characters
    std::int32_t carCount = 0;
    std::int32_t aiStrength = 0;
    std::int32_t realStrength = 0;
    std::int32_t raceTypeA = 0;  // already multiplied by 10
    std::int32_t raceTypeB = 0;  // already multiplied by 10
    std::uint8_t direction = 0;  // compass value 0..224
};

enum class QualifyingMode { Speed, Time };

struct SeasonState {
    std::uint8_t raceNumber = 1;
    std::string raceTag;  // two digits
    std::uint8_t raceCount = 0;
    std::string ownFolder;    // working folder at start, as the host reports it
    std::string savedFolder;  // last remembered folder, lower-cased
    std::string gamePath;     // simulator path; later the track data file, then the game folder
    std::string gameExeName;
    std::string carSetFolder;
    std::string rosterPath;
    std::string saveFilePath;
    std::string qualResultsPath;
    std::string raceResultsPath;
    std::string qualRefPath;
    QualifyingMode qualifyingMode = QualifyingMode::Speed;
    std::string playerName;  // at most 29 characters
    std::int16_t menuSelection = 0;
    bool stopRequested = false;
    RaceEntry race;
};

}  // namespace korvant
