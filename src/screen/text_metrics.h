#pragma once
// Metrics of the stroked small font, independent of the current text settings, and the
// glyph lookups its renderer shares. Graphics::textWidth and textHeight are defined with them.
#include <cstddef>
#include <string_view>

#include "screen/font_data.h"

namespace screen {

// The height of any text in the small font at a size (at size 6: the height of "T").
int smallFontTextHeight(int size);
int smallFontTextWidth(std::string_view text, int size);

// The height of "T" in font units.
int smallFontUnitsHigh();
// Font units to pixels at a text size, rounded to the nearest pixel.
long long smallFontPixels(long long units, int size);
// The glyph of a character; nullptr outside ASCII 32..127.
const fontdata::StrokeGlyph* strokeGlyph(unsigned char c);
// The advance of the text's first `count` characters in font units.
long long strokeUnits(std::string_view text, std::size_t count);

}  // namespace screen
