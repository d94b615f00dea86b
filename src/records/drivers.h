#pragma once
// The drivers of the current race: one DriverRecord each, the fixed-size table a race loads
// and the table the scoring grows as the season database needs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvant {

constexpr std::size_t driverTableSize = 45;  // drivers a race loads at most
constexpr std::size_t pointsEntries = 40;    // result lines that can score

struct DriverRecord {
    std::string name;  // at most 29 characters
    std::int16_t carNumber = 0;
    std::int16_t realQualPos = 0;
    float qual_speed = 0.0f;
    std::uint32_t qual_time = 0;
    std::int16_t finishPos = 0;
    std::int16_t lled = 0;
    std::int16_t lcompl = 0;
    std::int16_t points = 0;
    std::int16_t wins = 0;
    std::int16_t poles = 0;
    std::int16_t starts = 0;
    std::int32_t racesaveOffset = 0;
    std::int16_t top5 = 0;
    std::int16_t top10 = 0;
    std::int16_t best = 0;
    std::int16_t worst = 0;
};

// A table of drivers, as many as are in use: its size is the count. A race loads at most
// driverTableSize; it grows past that only when the season database has more drivers, so
// that no stored line is ever dropped.
using DriverTable = std::vector<DriverRecord>;

}  // namespace korvant
