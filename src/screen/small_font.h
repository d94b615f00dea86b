#pragma once
// Metrics of the stroked small font, independent of the current text settings.
#include <string_view>

namespace screen {

// The height of any text in the small font at a size (at size 6: the height of "T").
int smallFontTextHeight(int size);
int smallFontTextWidth(std::string_view text, int size);

}  // namespace screen
