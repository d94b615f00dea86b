#pragma once
// The two font renderers behind Graphics::outTextXY; x is the text's left edge, y its top.
#include <string_view>

#include "screen/graphics.h"

namespace screen {

// The 8 x 8 bitmap font at the current size and colour; only set pixels are drawn.
void drawBitmapText(Graphics& g, int x, int y, std::string_view text);
// The stroked small font at the current size and colour: the top of "T" on y.
void drawStrokedText(Graphics& g, int x, int y, std::string_view text);

}  // namespace screen
