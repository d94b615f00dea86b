#pragma once
// Reading the headless screen in tests: default-font text at a known place or anywhere along a
// row, and whether a rectangle is all one colour. Text is recognised by matching the glyph
// bitmaps of the 8 x 8 font at size 1: a character counts when its set pixels have the colour
// asked for and its other pixels do not.
#include <optional>
#include <string>
#include <string_view>

#include "screen/graphics.h"

namespace testing_support {

// The `length` characters in `colour` whose cells start at (x, y), (x + 8, y), ...: a cell
// without that colour reads as a space, a cell that matches no glyph as '?'.
std::string textAt(const screen::Graphics& g, int x, int y, int colour, int length);

// Every character in `colour` whose cell top is on row y, anywhere along the row, left to
// right. Characters in adjacent cells are joined; a gap is written as one space for each empty
// cell it holds (at least one). Empty when nothing in that colour is on the row.
std::string findTextRow(const screen::Graphics& g, int y, int colour);

// The x of the first cell of `text` (no leading space) in `colour` on row y, if it is there.
std::optional<int> findTextX(const screen::Graphics& g, int y, std::string_view text, int colour);

// The first row (top down) whose findTextRow contains `text`.
std::optional<int> findTextY(const screen::Graphics& g, std::string_view text, int colour);

// True when every pixel of the rectangle (both corners included) has `colour`.
bool areaIs(const screen::Graphics& g, int x1, int y1, int x2, int y2, int colour);

// The number of pixels of the rectangle (both corners included) that have `colour`.
int countColour(const screen::Graphics& g, int x1, int y1, int x2, int y2, int colour);

}  // namespace testing_support
