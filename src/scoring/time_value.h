#pragma once
// Turning a computed number of thousandths into the unsigned 32-bit time the driver records
// hold: truncated toward zero, with values no time can have kept inside the range.
#include <cstdint>

namespace scoring {

// Truncates toward zero; a negative value or one that is not a number gives 0, a value past
// the range gives the largest time.
std::uint32_t truncatedTime(double thousandths);

}  // namespace scoring
