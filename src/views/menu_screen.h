#pragma once
// The race menu screen: banner, the three header lines of the current race, the four items
// with their descriptions and the highlighted selection; and the report header that opens
// every report screen.
#include <string_view>

#include "records/season.h"
#include "screen/graphics.h"

namespace screen {

void drawMenuScreen(Graphics& g, const korvant::SeasonState& state);
void drawMenuItem(Graphics& g, int item);
void highlightMenuItem(Graphics& g, int item);
void drawReportHeader(Graphics& g, const korvant::SeasonState& state, std::string_view caption);

// hT: the text height of "T" in the small stroked font at size 6.
int smallFontHeightT(const Graphics& g);

}  // namespace screen
