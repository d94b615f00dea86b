/*
 * Clamps before converting, since casting a double outside the 32-bit range is undefined: 1234.9
 * gives 1234, and NaN fails the first test.
 */
#include "scoring/time_value.h"

#include <cmath>
#include <limits>

namespace scoring {

std::uint32_t truncatedTime(double thousandths) {
    if (!(thousandths > 0.0)) {
        return 0;
    }
    constexpr double largest = std::numeric_limits<std::uint32_t>::max();
    if (thousandths >= largest) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(std::trunc(thousandths));
}

}  // namespace scoring
