#pragma once
// Arithmetic the screen's primitives and fonts share: the screen bounds test and rounding of
// coordinate fractions without overflow.
#include <algorithm>
#include <limits>

#include "screen/graphics.h"

namespace screen::raster {

constexpr int defaultGlyphSize = 8;  // cell of the bitmap font at size 1

inline bool onScreen(long long x, long long y) {
    return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight;
}

// Wide enough for products of two coordinate differences of any int coordinates.
using Wide = __int128;

// n / d rounded to the nearest whole number, halves upwards; d is not 0.
inline long long roundDiv(Wide n, Wide d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const Wide a = 2 * n + d;
    const Wide b = 2 * d;
    Wide q = a / b;
    if (a % b != 0 && a < 0) {
        --q;
    }
    return static_cast<long long>(q);
}

// A coordinate brought into the range of int.
inline int toInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace screen::raster
