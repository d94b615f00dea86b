// The two font renderers: the 8 x 8 bitmap font drawn cell by cell, and the stroked small
// font drawn as lines.
#include "screen/font_renderers.h"

#include "screen/font_data.h"
#include "screen/raster.h"
#include "screen/text_metrics.h"

namespace screen {

using raster::defaultGlyphSize;
using raster::onScreen;
using raster::toInt;

void drawBitmapText(Graphics& g, int x, int y, std::string_view text) {
    const int size = g.textSettings().size;
    const int colour = g.colour();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& rows = fontdata::defaultFontBitmaps[static_cast<unsigned char>(text[i])];
        const long long cellX = x + static_cast<long long>(i) * defaultGlyphSize * size;
        if (cellX >= screenWidth) {
            break;
        }
        for (int row = 0; row < defaultGlyphSize; ++row) {
            for (int col = 0; col < defaultGlyphSize; ++col) {
                if ((rows[static_cast<std::size_t>(row)] & (0x80 >> col)) == 0) {
                    continue;
                }
                for (int dy = 0; dy < size; ++dy) {
                    for (int dx = 0; dx < size; ++dx) {
                        const long long px = cellX + static_cast<long long>(col) * size + dx;
                        const long long py =
                            static_cast<long long>(y) + static_cast<long long>(row) * size + dy;
                        if (onScreen(px, py)) {
                            g.putPixel(static_cast<int>(px), static_cast<int>(py), colour);
                        }
                    }
                }
            }
        }
    }
}

// Each glyph's strokes are drawn as lines; the top of "T" lies on y and its foot on
// y + textHeight. Glyph origins follow the rounded running advance, so the text's width is
// exactly textWidth.
void drawStrokedText(Graphics& g, int x, int y, std::string_view text) {
    const int size = g.textSettings().size;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const fontdata::StrokeGlyph* glyph = strokeGlyph(static_cast<unsigned char>(text[i]));
        if (glyph == nullptr) {
            continue;
        }
        const long long originUnits = strokeUnits(text, i) - glyph->left;
        bool penDown = false;
        long long lastX = 0;
        long long lastY = 0;
        for (int v = 0; v < glyph->vertexCount; ++v) {
            const std::size_t at = static_cast<std::size_t>(glyph->firstVertex + v) * 2;
            // The vertices are signed coordinates (and the pen-up mark): signed on purpose.
            const int vx = fontdata::smallFontVertices[at];  // NOLINT(bugprone-signed-char-misuse)
            const int vy =
                fontdata::smallFontVertices[at + 1];  // NOLINT(bugprone-signed-char-misuse)
            if (vx == fontdata::penUp) {
                penDown = false;
                continue;
            }
            const long long px = x + smallFontPixels(originUnits + vx, size);
            const long long py = y + smallFontPixels(vy - fontdata::smallFontCapTop, size);
            if (penDown) {
                g.line(toInt(lastX), toInt(lastY), toInt(px), toInt(py));
            }
            lastX = px;
            lastY = py;
            penDown = true;
        }
    }
}

}  // namespace screen
