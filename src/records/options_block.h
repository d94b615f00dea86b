#pragma once
// The simulator's options file gameopts.cfg: the size of its options block and the offsets of
// the fields korvant writes into it (and the stand-in simulator reads back).
#include <array>
#include <cstddef>
#include <cstdint>

namespace korvant {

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

}  // namespace korvant
