#pragma once
// The qualifying files, written down once: the lap time records of the simulator's saved game
// racesave.bin, the player's values in the simulator's NNqual.stn and every driver's values in
// a race folder's real qualifying reference NNqual.txt.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/files.h"

namespace formats {

// ---- racesave.bin -----------------------------------------------------------------------

// The record of roster place i (0 the player) starts at 821 + 81 x i; its first two bytes are
// the qualifying lap time in thousandths, unsigned 16-bit little-endian.
constexpr std::int32_t racesaveFirstRecord = 821;
constexpr std::int32_t racesaveRecordSize = 81;
constexpr std::size_t lapTimeBytes = 2;

constexpr std::int32_t racesaveOffset(std::size_t rosterPlace) {
    return racesaveFirstRecord + racesaveRecordSize * static_cast<std::int32_t>(rosterPlace);
}

// The lap time in two bytes, and the low 16 bits of a time written into two.
std::uint16_t getLapTime(const unsigned char* bytes);
void putLapTime(unsigned char* bytes, std::uint32_t time);

// The lap time at an offset of an open saved game; false when the file does not hold both
// bytes there. Writing puts the low 16 bits of the time and changes nothing else.
bool readLapTime(platform::File& save, std::int64_t offset, std::uint16_t& time);
bool writeLapTime(platform::File& save, std::int64_t offset, std::uint32_t time);

// ---- time texts and times ---------------------------------------------------------------

// A computed number of thousandths as a time: truncated toward zero; a negative value or one
// that is not a number gives 0, a value past the range gives the largest time.
std::uint32_t truncatedTime(double thousandths);

// A time text ("1:23.456", " 0:20.001", "59.5") in thousandths of a second: the minutes are
// the (at most) two characters before the first colon, the seconds the number after it; a
// text without a colon is seconds. With single precision steps as the simulator's file is
// read, and with double precision as the reference is read. Truncated toward zero.
std::uint32_t playerTimeFromText(std::string_view timeText);
std::uint32_t referenceTimeFromText(std::string_view timeText);

// ---- NNqual.stn (the simulator's qualifying results) ------------------------------------

// A line holding "Time" switches the run to time mode.
bool marksTimeMode(std::string_view line);
// The player's line: the speed at column 49, the time text from column 47.
constexpr std::size_t simulatorSpeedColumn = 49;
constexpr std::size_t simulatorTimeColumn = 47;
float simulatorSpeed(std::string_view line);
std::uint32_t simulatorTime(std::string_view line);

// ---- NNqual.txt (the real qualifying reference) -----------------------------------------

// A driver's line: the position at column 1, the speed or the time text at column 27.
constexpr std::size_t referencePositionColumn = 1;
constexpr std::size_t referenceValueColumn = 27;
std::int16_t referencePosition(std::string_view line);
float referenceSpeed(std::string_view line);
std::uint32_t referenceTime(std::string_view line);

}  // namespace formats
