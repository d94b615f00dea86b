#pragma once
// The simulator's options block in gameopts.cfg: its size and the offsets korvant patches.
#include <array>
#include <cstddef>
#include <cstdint>

namespace korvant {

constexpr std::size_t optionsBlockSize = 157;
using OptionsBlock = std::array<std::uint8_t, optionsBlockSize>;

}  // namespace korvant
