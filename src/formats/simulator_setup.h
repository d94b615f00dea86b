#pragma once
// The simulator's set-up files that korvant reads and patches, as lines and bytes: the driver
// roster drivers2.txt (nine header lines, the player's driver on line 10, one computer driver a
// line after it, fields at fixed positions) and the options block at the start of gameopts.cfg.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

namespace roster {

constexpr const char* fileName = "drivers2.txt";
constexpr int headerLines = 9;
constexpr int playerLineNumber = 10;  // counted from 1
constexpr std::size_t carNumberPosition = 7;
constexpr std::array<std::size_t, 8> ratingPositions = {16, 20, 24, 28, 32, 36, 40, 44};
constexpr std::size_t ratingWidth = 3;
constexpr int ratingMax = 999;
constexpr std::size_t namePosition = 48;
constexpr std::size_t nameFieldWidth = 30;
constexpr std::size_t nameLimit = 29;

// The driver name of a driver line: the 30 characters from position 48 (fewer when the line
// ends sooner, a line end ending the field), cut at the first space, else to 29 characters;
// underscores become spaces.
std::string driverName(std::string_view line);

// The car number: the decimal integer at position 7.
int carNumber(std::string_view line);

// The player's name: the driver name of line 10 of the roster's lines as read (pieces of long
// lines counting as lines); empty when there are fewer than 10.
std::string playerName(const std::vector<std::string>& lines);

}  // namespace roster

// gameopts.cfg: the options block, its first 157 bytes, and the fields korvant writes into it
// (and the stand-in simulator reads back). Numbers are little-endian.
constexpr const char* optionsFileName = "gameopts.cfg";

constexpr std::size_t optionsBlockSize = 157;
using OptionsBlock = std::array<std::uint8_t, optionsBlockSize>;

// Byte offsets of the fields of the options block.
constexpr std::size_t optRealStrength = 64;  // signed 32-bit
constexpr std::size_t optCarSetName = 76;    // 7 characters, then a 0 byte
constexpr std::size_t optCarSetEnd = 83;
constexpr std::size_t optCarCount = 85;    // signed 32-bit
constexpr std::size_t optZeroField = 137;  // 32-bit 0
constexpr std::size_t optRaceTypeA = 145;  // signed 32-bit
constexpr std::size_t optDirection = 152;  // 1 byte
constexpr std::size_t optRaceTypeB = 153;  // signed 32-bit

// The race's values the options block gets.
struct RaceOptions {
    std::string_view carSetName;  // the first 7 characters are written
    std::int32_t realStrength = 0;
    std::int32_t carCount = 0;
    std::int32_t raceTypeA = 0;  // already multiplied by 10
    std::int32_t raceTypeB = 0;  // already multiplied by 10
    std::uint8_t direction = 0;
};

// Writes the race's values into a block (and 0 into the zero field); every other byte keeps
// its value.
void putRaceOptions(OptionsBlock& block, const RaceOptions& race);

// The signed 32-bit number at an offset of a block as read; nothing when the bytes read end
// before it.
std::optional<std::int32_t> optionsNumberAt(std::span<const std::uint8_t> bytes,
                                            std::size_t offset);

}  // namespace formats
