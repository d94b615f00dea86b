// Text metrics of both fonts: the bitmap font's fixed cells and the stroked small font's
// scaled advances.
#include "screen/text_metrics.h"

#include "screen/font_data.h"
#include "screen/raster.h"

namespace screen {

using raster::defaultGlyphSize;
using raster::roundDiv;
using raster::Wide;

namespace {

// The small font's scale: at size 6 the height of "T" is smallFontCapHeight pixels.
constexpr int smallFontCapHeight = 14;
constexpr int smallFontReferenceSize = 6;

// A character without a glyph advances by 0, so it adds nothing to a text's width.
int strokeAdvance(unsigned char c) {
    const fontdata::StrokeGlyph* glyph = strokeGlyph(c);
    return glyph == nullptr ? 0 : glyph->right - glyph->left;
}

}  // namespace

int smallFontUnitsHigh() {
    return fontdata::smallFontBaseline - fontdata::smallFontCapTop;
}

// Multiplies before the single rounded division, in Wide so that the product cannot overflow. The
// height of "T" gives 14 pixels at size 6, and at size 4 it gives 14 * 4 / 6 = 9.33, rounded to 9.
long long smallFontPixels(long long units, int size) {
    return roundDiv(Wide{units} * smallFontCapHeight * size,
                    Wide{smallFontUnitsHigh()} * smallFontReferenceSize);
}

const fontdata::StrokeGlyph* strokeGlyph(unsigned char c) {
    // Signed, so a character below the first glyph gives a negative index that the test catches.
    const int index = static_cast<int>(c) - fontdata::smallFontFirstChar;
    if (index < 0 || index >= static_cast<int>(fontdata::smallFontGlyphs.size())) {
        return nullptr;
    }
    return &fontdata::smallFontGlyphs[static_cast<std::size_t>(index)];
}

long long strokeUnits(std::string_view text, std::size_t count) {
    long long units = 0;
    for (std::size_t i = 0; i < count && i < text.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative where char is signed.
        units += strokeAdvance(static_cast<unsigned char>(text[i]));
    }
    return units;
}

int smallFontTextHeight(int size) {
    return static_cast<int>(smallFontPixels(smallFontUnitsHigh(), size));
}

int smallFontTextWidth(std::string_view text, int size) {
    // Sums font units first and rounds once, so rounding errors do not add up over the characters.
    return static_cast<int>(smallFontPixels(strokeUnits(text, text.size()), size));
}

int Graphics::textWidth(std::string_view text) const {
    if (text_.font == Font::Default) {
        return static_cast<int>(text.size()) * defaultGlyphSize * text_.size;
    }
    return smallFontTextWidth(text, text_.size);
}

int Graphics::textHeight(std::string_view) const {
    if (text_.font == Font::Default) {
        return defaultGlyphSize * text_.size;
    }
    return smallFontTextHeight(text_.size);
}

}  // namespace screen
