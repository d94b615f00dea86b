// The race menu screen and the report header.
#include "views/menu_screen.h"

#include <array>

#include "screen/panels.h"
#include "screen/text_metrics.h"

namespace screen {

namespace {

// Left edge shared by all the item panels. Captions and description rows start 2 further right, at
// x = 22.
constexpr int itemX = 20;
constexpr int headerSize = 6;

// One line of the menu: its caption, the height it sits at and the description under it. `rows`
// has a fixed size of six, so `rowCount` says how many of them are filled; the rest stay empty and
// are not drawn.
struct MenuItem {
    std::string_view caption;
    int y;
    bool keyDigit;  // the caption's first character is the key that runs the item
    std::array<std::string_view, 6> rows;
    std::size_t rowCount;
};

// The position in this table is the item number that drawMenuItem, highlightMenuItem and
// state.menuSelection use, so reordering entries changes what a selection means. Six rows need 90
// between items: the last row of the first one starts at 125 + 17 + 50 = 192, above the next panel
// at 215.
constexpr std::array<MenuItem, 4> menuItems = {{
    {"1 - Qualification session",
     125,
     true,
     {"The util will run Indycar 2 and you will qualify at the selected track",
      "Remember: a) use the track as mentioned above",
      "          b) save the qualify results to the NNqual file (NN-race number)",
      "          c) exit the track and save your game",
      "Util will then compare your qualify results to the 'real' drivers times and",
      "new starting grid will be generated"},
     6},
    {"2 - Race or Continue race session",
     215,
     true,
     {"The util run the sim and you must restore your game (after qual/during race)",
      "After end of race: a) save your results to the NNrace file (NN-race number)",
      "                   b) if wrecked use 'Accelerate' feature and the save game"},
     3},
    {"3 - Scoring and generating standings + statistics",
     305,
     true,
     {"After each race standings will be generated, basing on the race results",
      "Remember: do not use this option if your race is not over !"},
     2},
    {"ESC key - exit Korvant", 390, false, {}, 0},
}};

// Returns null for a number outside 0..3, and the drawing functions then draw nothing. Otherwise
// the pointer is into the constant table and stays valid.
const MenuItem* findItem(int item) {
    if (item < 0 || item >= static_cast<int>(menuItems.size())) {
        return nullptr;
    }
    return &menuItems[static_cast<std::size_t>(item)];
}

// The item's panel in the current fill, outlined and topped in `edgeColour`.
void drawItemPanel(Graphics& g, const MenuItem& item, int edgeColour) {
    // The panel is measured in the current font, so the text style must be set before an item is
    // drawn. The title passed to drawTitlePanel is empty because drawItemCaption writes the
    // caption afterwards.
    const int w = g.textWidth(item.caption);
    const int h = g.textHeight(item.caption);
    drawTitlePanel(g, itemX, item.y, itemX + w + 5, item.y + h + 5, edgeColour, edgeColour, "");
}

// The caption in blue with its key digit in black.
void drawItemCaption(Graphics& g, const MenuItem& item) {
    g.setColour(blue);
    g.outTextXY(itemX + 2, item.y + 2, item.caption);
    // The first character is drawn a second time at the same spot, so only the "1" of "1 -
    // Qualification session" turns black. "ESC key" is not a single digit and stays blue
    // throughout.
    if (item.keyDigit) {
        g.setColour(black);
        g.outTextXY(itemX + 2, item.y + 2, item.caption.substr(0, 1));
    }
}

void drawRaceHeader(Graphics& g, const korvant::SeasonState& state, std::string_view caption) {
    // Each line starts one text height plus 5 below the one before: with a height of 10 they start
    // at 50, 65 and 80. The small font is still set on return, so callers choose their own style
    // next.
    const int hT = smallFontTextHeight(headerSize);
    g.setColour(yellow);
    g.setTextStyle(Font::Small, headerSize);
    drawCentredLabel(g, 50, caption, state.raceTag);
    drawCentredLabel(g, 55 + hT, "Event name: ", state.race.eventName);
    drawCentredLabel(g, 60 + 2 * hT, "Track name: ", state.race.trackName);
}

}  // namespace

int smallFontHeightT(const Graphics&) {
    return smallFontTextHeight(headerSize);
}

// Colour and fill are put back at the end, so a caller can draw items in a row without setting
// them again.
void drawMenuItem(Graphics& g, int item) {
    const MenuItem* found = findItem(item);
    if (found == nullptr) {
        return;
    }
    const int savedColour = g.colour();
    const FillSettings savedFill = g.fillSettings();
    g.setColour(lightGrey);
    g.setFillStyle(lightGrey);
    drawItemPanel(g, *found, lightGrey);
    drawItemCaption(g, *found);
    g.setColour(lightGrey);
    for (std::size_t k = 0; k < found->rowCount; ++k) {
        g.outTextXY(itemX + 2, found->y + 17 + 10 * static_cast<int>(k), found->rows[k]);
    }
    g.setColour(savedColour);
    g.setFillSettings(savedFill);
}

// Draws over the plain panel at the same place, so drawMenuItem with the same number and font
// takes the highlight away again. Only the colour is put back here; the fill is not.
void highlightMenuItem(Graphics& g, int item) {
    const MenuItem* found = findItem(item);
    if (found == nullptr) {
        return;
    }
    const int savedColour = g.colour();
    g.setColour(black);
    g.setFillStyle(lightCyan);
    drawItemPanel(g, *found, black);
    drawItemCaption(g, *found);
    g.setColour(savedColour);
}

void drawMenuScreen(Graphics& g, const korvant::SeasonState& state) {
    drawBanner(g);
    drawRaceHeader(g, state, "Welcome to Race No ");
    // Has to come after the header, which leaves the small font set, and before the items, whose
    // panels are sized by the current font.
    g.setTextStyle(Font::Default, 1);
    g.setColour(white);
    drawCentredLabel(g, 450,
                     "Select option (by pressing the key or using arrows and pressing ENTER");
    drawCentredLabel(g, 460, "NOTE: some options may not be available yet !!!");
    for (int item = 0; item < static_cast<int>(menuItems.size()); ++item) {
        drawMenuItem(g, item);
    }
    // Comes last, since drawing the plain item later would cover the highlight.
    highlightMenuItem(g, state.menuSelection);
}

void drawReportHeader(Graphics& g, const korvant::SeasonState& state, std::string_view caption) {
    drawRaceHeader(g, state, caption);
    // Report rows that follow are drawn in the default font, not the header's small one.
    g.setTextStyle(Font::Default, 1);
}

}  // namespace screen
