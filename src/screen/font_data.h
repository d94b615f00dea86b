#pragma once
// The two fonts as constant tables, generated at build time (see fontgen/): the 8 x 8 bitmap
// font for all 256 byte values and the stroked small font for ASCII 32..127.
#include <array>
#include <cstdint>
#include <span>

namespace screen::fontdata {

// One row a byte, the leftmost pixel in the top bit.
extern const std::array<std::array<std::uint8_t, 8>, 256> defaultFontBitmaps;

// A stroked glyph: its left and right bounds (the advance is right - left) and its vertices in
// smallFontVertices, x/y pairs relative to the glyph centre and the font's vertical centre;
// a pair of penUp values lifts the pen.
struct StrokeGlyph {
    int left;
    int right;
    int firstVertex;
    int vertexCount;
};

constexpr std::int8_t penUp = -128;
constexpr int smallFontFirstChar = 32;

extern const std::array<StrokeGlyph, 96> smallFontGlyphs;
extern const std::span<const std::int8_t> smallFontVertices;  // 2 values a vertex
extern const int smallFontCapTop;                             // y of the top of "T"
extern const int smallFontBaseline;                           // y of the bottom of "T"

}  // namespace screen::fontdata
