#pragma once
// Panels and dialogs that give every screen its look: the title panel, the modal message box,
// the one-line input box, the banner and the centred label with a highlighted tail.
#include <optional>
#include <string>
#include <string_view>

#include "screen/graphics.h"

namespace screen {

void drawTitlePanel(Graphics& g, int x1, int y1, int x2, int y2, int lineColour, int textColour,
                    std::string_view caption);

// Modal message box; returns the key byte pressed (the 0 prefix for an extended key). Line 2
// is drawn in `colour` when it is not 0. The screen under it is restored.
int showMessageBox(Graphics& g, std::string_view title, int colour, std::string_view line1,
                   std::string_view line2, std::string_view line3,
                   std::optional<std::string_view> line4 = std::nullopt);

// Modal one-line input box; the text (at most bufferSize - 1 characters) is left in `text`.
void inputLine(Graphics& g, int y, std::string_view prompt, int bufferSize, std::string& text);

void drawBanner(Graphics& g);

void drawCentredLabel(Graphics& g, int y, std::string_view text,
                      std::string_view tail = std::string_view());

}  // namespace screen
