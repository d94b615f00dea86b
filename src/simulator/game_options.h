#pragma once
// The simulator's options file gameopts.cfg: the first 157 bytes are patched with the current
// race's settings before a run and put back after it.
#include <string_view>

#include "records/context.h"

namespace simulator {

// Byte offsets of the fields written into the options block.
constexpr std::size_t optRealStrength = 64;  // signed 32-bit
constexpr std::size_t optCarSetName = 76;    // 7 characters, then a 0 byte
constexpr std::size_t optCarSetEnd = 83;
constexpr std::size_t optCarCount = 85;    // signed 32-bit
constexpr std::size_t optZeroField = 137;  // 32-bit 0
constexpr std::size_t optRaceTypeA = 145;  // signed 32-bit
constexpr std::size_t optDirection = 152;  // 1 byte
constexpr std::size_t optRaceTypeB = 153;  // signed 32-bit

// Writes the race's values into a block; every other byte keeps its value.
void applyRaceOptions(korvant::OptionsBlock& block, const korvant::RaceEntry& race);

// Reads the block of the file (zero bytes where the file is shorter), keeps it in
// ctx.savedOptionsBlock and writes the patched block back. A file that cannot be opened is
// neither read nor written; ctx.optionsPatched says whether the file was found.
void patchGameOptions(korvant::Context& ctx, std::string_view optionsPath);

// Writes ctx.savedOptionsBlock back into the first 157 bytes, only when the last patch found
// the file and the file can be opened.
void restoreGameOptions(korvant::Context& ctx, std::string_view optionsPath);

}  // namespace simulator
