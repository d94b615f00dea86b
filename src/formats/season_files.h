#pragma once
// The season's own files in korvant's folder, as bytes and lines: korvant.ini, the state file,
// and korvant.cal, the calendar. Pure codecs: bytes or lines in, a record and a status out, and
// the bytes of a state file out; opening, reading and reporting are the callers'.
//
// korvant.ini is binary: byte 0 is (race number + 80) modulo 256, byte 1 the length n of the
// simulator's executable path, then the n bytes of the path, unterminated.
//
// korvant.cal is text: line 1 holds the number of races, line 2 is free text, line 2 + k is
// race k. A race line, columns from 0: event name 4-23, track name 25-34, then decimal fields
// at 37, 43, 50, 57 and 62 and the compass code at 66-68.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace formats {

// --- korvant.ini ---

constexpr int raceNumberBias = 80;
constexpr std::size_t storedPathLimit = 79;        // characters of the path (an 80-byte buffer)
constexpr std::size_t exeNameLimit = 25;           // characters of its file name part (26 bytes)
constexpr std::size_t stateFileMaxSize = 2 + 255;  // bytes a reader ever needs

// Byte 0 of the state file for a race number, and the race number it stands for.
std::uint8_t raceNumberByte(std::uint8_t raceNumber);
std::uint8_t raceNumberFromByte(std::uint8_t byte);

// What a state file holds, in the first problem found, in this order.
enum class StateFileStatus {
    Ok,
    TooShort,     // 2 bytes or less: the size is illegal
    BadRace,      // the race byte stands for race 0 (races count from 1)
    PathTooLong,  // the length byte gives more than 79 characters
    NameTooLong,  // the path's file name part has more than 25 characters
};

struct StateFileReading {
    StateFileStatus status = StateFileStatus::TooShort;
    std::uint8_t raceNumber = 0;
    // The path bytes the file holds, up to the first NUL (the path is a terminated text), as
    // stored: not lower-cased.
    std::string gamePath;
    // False when the file ends before the n path bytes its length byte gives.
    bool pathComplete = false;
};

// Reads the bytes of a state file (the first stateFileMaxSize are enough).
StateFileReading decodeStateFile(std::string_view bytes);

// The bytes of a state file for a race number and a path of at most 255 bytes.
std::string encodeStateFile(std::uint8_t raceNumber, std::string_view gamePath);

// The file name part of a path: the text after its last separator.
std::string_view exeNameOf(std::string_view gamePath);

// --- korvant.cal ---

constexpr int calendarRaceLimit = 99;  // race numbers have two digits
constexpr int raceLineOffset = 2;      // race k is line k + 2 (line 2 is free text)

struct RaceCount {
    enum class Status {
        Ok,
        NotAByte,  // below 0 or above 255
        TooMany,   // more than 99 races
    };
    Status status = Status::Ok;
    std::int64_t announced = 0;  // the number of line 1 as written
};

// Line 1 of the calendar: its decimal integer.
RaceCount decodeRaceCount(std::string_view firstLine);

// A race line of the calendar.
struct RaceLine {
    enum class TrackStatus {
        Ok,         // the field holds a pair of spaces; the name ends there
        LineEnded,  // the line ends before the field is complete: the numbers are missing
        Unknown,    // ten characters without a pair of spaces, or not a plain folder name
    };
    std::string eventName;  // columns 4-23, ending at the first pair of spaces or the line end
    // Columns 25-34 up to their first pair of spaces (whatever the track status says).
    std::string trackName;
    TrackStatus trackStatus = TrackStatus::Ok;
    // Decimal fields: carCount, aiStrength and realStrength read as signed 16-bit values,
    // raceTypeA and raceTypeB as signed 32-bit values times 10.
    std::int32_t carCount = 0;
    std::int32_t aiStrength = 0;
    std::int32_t realStrength = 0;
    std::int32_t raceTypeA = 0;
    std::int32_t raceTypeB = 0;
    // Columns 66-68: E 0, NE 32, N 64, NW 96, W 128, SW 160, S 192, SE 224; upper case only,
    // two-letter codes first, anything else 0.
    std::uint8_t direction = 0;
};

RaceLine decodeRaceLine(std::string_view line);

}  // namespace formats
