// The race menu screen and the report header on the headless screen.
#include "views/menu_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "screen/panels.h"
#include "screen_fixture.h"
#include "support/screen_probe.h"

namespace screen_tests {
namespace {

using screen::black;
using screen::blue;
using screen::lightCyan;
using screen::lightGrey;
using screen::red;
using screen::white;
using screen::yellow;
using testing_support::areaIs;
using testing_support::countColour;
using testing_support::findTextRow;
using testing_support::findTextX;
using testing_support::textAt;

// Expected place of one menu panel: item is the index passed to drawMenuItem, y the top row and x2
// the last column, inclusive. The left column 20 and the height of 14 rows are the same for each
// panel, so the tests write them out.
struct ItemPanel {
    int item;
    int y;
    int x2;
    std::string caption;
};

// The right edge follows from the caption: text starts at column 22 with 8 pixels a character, and
// x2 is 25 + 8 * length. For item 0, 25 characters give 225. A changed caption therefore needs a
// new x2. Entries stand in item order, because some tests index the table directly.
const ItemPanel itemPanels[] = {
    {0, 125, 225, "1 - Qualification session"},
    {1, 215, 289, "2 - Race or Continue race session"},
    {2, 305, 417, "3 - Scoring and generating standings + statistics"},
    {3, 390, 201, "ESC key - exit Korvant"},
};

// The horizontal extent of the pixels of a colour in a band of rows.
struct Extent {
    // The extent starts out inverted, so the first matching pixel sets both ends. If the colour is
    // absent, right stays -1, which callers can test for.
    int left = screen::screenWidth;
    int right = -1;
};

// Scans the full screen width over rows y1 to y2, both inclusive, so anything else of that colour
// in the band widens the result.
Extent extentOf(const screen::Graphics& g, int y1, int y2, int colour) {
    Extent e;
    for (int y = y1; y <= y2; ++y) {
        for (int x = 0; x < screen::screenWidth; ++x) {
            if (g.pixel(x, y) == colour) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
            }
        }
    }
    return e;
}

class MenuScreen : public ScreenTest {
protected:
    // The tag is compared with the literal "04" in the welcome line test, so the two must change
    // together.
    MenuScreen() {
        state.raceTag = "04";
        state.race.eventName = "Marlboro 500";
        state.race.trackName = "michigan";
    }

    korvant::SeasonState state;
};

// Checks the grey along all four edges of each panel and then its absence just outside them, which
// pins the exact size and not just a minimum.
TEST_F(MenuScreen, ItemPanelsHaveTheirDocumentedSpans) {
    for (const ItemPanel& p : itemPanels) {
        g.clearDevice();
        screen::drawMenuItem(g, p.item);
        SCOPED_TRACE(p.caption);
        EXPECT_TRUE(areaIs(g, 20, p.y, p.x2, p.y, lightGrey));  // the top line is grey too
        EXPECT_TRUE(areaIs(g, 20, p.y + 13, p.x2, p.y + 13, lightGrey));
        EXPECT_TRUE(areaIs(g, 20, p.y, 20, p.y + 13, lightGrey));
        EXPECT_TRUE(areaIs(g, p.x2, p.y, p.x2, p.y + 13, lightGrey));
        EXPECT_EQ(countColour(g, 0, p.y - 1, 639, p.y - 1, lightGrey), 0);
        // Stops at y + 16 because the grey description rows start at y + 17: for item 0 that is
        // row 142, under a panel whose top is at 125.
        EXPECT_EQ(countColour(g, 0, p.y + 14, 639, p.y + 16, lightGrey), 0);
        EXPECT_EQ(countColour(g, p.x2 + 1, p.y, 639, p.y + 13, lightGrey), 0);
        EXPECT_EQ(countColour(g, 0, p.y, 19, p.y + 13, lightGrey), 0);
    }
}

TEST_F(MenuScreen, CaptionsAreBlueWithTheKeyDigitBlack) {
    for (const ItemPanel& p : itemPanels) {
        g.clearDevice();
        screen::drawMenuItem(g, p.item);
        SCOPED_TRACE(p.caption);
        const int length = static_cast<int>(p.caption.size());
        if (p.item < 3) {
            EXPECT_EQ(textAt(g, 22, p.y + 2, black, 1), p.caption.substr(0, 1));
            // Reading by one colour shows the cells of the other as blank, so the black digit
            // turns into a leading space in the blue text.
            EXPECT_EQ(textAt(g, 22, p.y + 2, blue, length), " " + p.caption.substr(1));
        } else {
            // The last item has no key digit, so its whole caption is blue.
            EXPECT_EQ(textAt(g, 22, p.y + 2, blue, length), p.caption);
        }
    }
}

TEST_F(MenuScreen, DescriptionRowsAreGreyTenPixelsApart) {
    screen::drawMenuItem(g, 0);
    EXPECT_EQ(textAt(g, 22, 142, lightGrey, 70),
              "The util will run Indycar 2 and you will qualify at the selected track");
    EXPECT_EQ(textAt(g, 22, 162, lightGrey, 73),
              "          b) save the qualify results to the NNqual file (NN-race number)");
    EXPECT_EQ(textAt(g, 22, 192, lightGrey, 35), "new starting grid will be generated");
    // The sixth row starts at 192 and its 8-pixel cells end at 199, so nothing grey may follow
    // from 200 on.
    EXPECT_EQ(countColour(g, 0, 200, 639, 479, lightGrey), 0);

    // The items are drawn one after another without clearing; their rows must not overlap for the
    // text to stay readable here.
    screen::drawMenuItem(g, 1);
    EXPECT_EQ(textAt(g, 22, 252, lightGrey, 75),
              "                   b) if wrecked use 'Accelerate' feature and the save game");
    screen::drawMenuItem(g, 2);
    EXPECT_EQ(textAt(g, 22, 332, lightGrey, 59),
              "Remember: do not use this option if your race is not over !");
    screen::drawMenuItem(g, 3);
    // The ESC panel ends on row 390 + 13 = 403. Items 0 to 2 are still on the screen, so their
    // descriptions must end above this band as well.
    EXPECT_EQ(countColour(g, 0, 404, 639, 479, lightGrey), 0);  // no rows under ESC
}

TEST_F(MenuScreen, DrawMenuItemKeepsTheCallersColourAndFill) {
    // These differ from the grey, blue and black of the panel, so a setting left over from drawing
    // it would be noticed.
    g.setColour(screen::cyan);
    g.setFillStyle(screen::green);
    screen::drawMenuItem(g, 2);
    EXPECT_EQ(g.colour(), screen::cyan);
    EXPECT_EQ(g.fillSettings().colour, screen::green);
    screen::highlightMenuItem(g, 2);
    EXPECT_EQ(g.colour(), screen::cyan);
}

TEST_F(MenuScreen, HighlightedItemIsLightCyanWithABlackBorder) {
    screen::drawMenuItem(g, 1);
    screen::highlightMenuItem(g, 1);
    EXPECT_EQ(countColour(g, 20, 215, 289, 228, lightGrey), 0);
    // Rows 216 and 227 lie between the border and the caption's cells on rows 217 to 224, so no
    // glyph pixel interrupts the light cyan there.
    EXPECT_TRUE(areaIs(g, 21, 216, 288, 216, lightCyan));
    EXPECT_TRUE(areaIs(g, 21, 227, 288, 227, lightCyan));
    EXPECT_TRUE(areaIs(g, 20, 215, 289, 215, black));
    EXPECT_TRUE(areaIs(g, 289, 215, 289, 228, black));
    EXPECT_EQ(textAt(g, 22, 217, black, 1), "2");
    // The blank left by the black digit is not part of the result here, so the expected text
    // starts at the dash, unlike in the fixed-position reads with textAt.
    EXPECT_EQ(findTextRow(g, 217, blue), "- Race or Continue race session");
    // The description rows stay as drawMenuItem left them.
    EXPECT_EQ(findTextRow(g, 232, lightGrey),
              "The util run the sim and you must restore your game (after qual/during race)");

    // Moving the selection away puts the normal look back.
    screen::drawMenuItem(g, 1);
    // Drawing the item again is enough to undo the highlight: the panel must cover both the light
    // cyan area and its black border.
    EXPECT_EQ(countColour(g, 20, 215, 289, 228, lightCyan), 0);
    EXPECT_TRUE(areaIs(g, 20, 215, 289, 215, lightGrey));
}

TEST_F(MenuScreen, SelectionThreeHighlightsEscWithoutABlackenedDigit) {
    state.menuSelection = 3;
    screen::drawMenuScreen(g, state);
    EXPECT_TRUE(areaIs(g, 21, 391, 200, 391, lightCyan));
    EXPECT_EQ(textAt(g, 22, 392, blue, 22), "ESC key - exit Korvant");
    // A blank in black means that the first letter was not redrawn as a key digit, as it would be
    // for items 0 to 2.
    EXPECT_EQ(textAt(g, 22, 392, black, 1), " ");
    for (const ItemPanel& p : {itemPanels[0], itemPanels[1], itemPanels[2]}) {
        EXPECT_TRUE(areaIs(g, 20, p.y, p.x2, p.y, lightGrey)) << p.caption;
        EXPECT_EQ(textAt(g, 22, p.y + 2, black, 1), p.caption.substr(0, 1));
    }
}

TEST_F(MenuScreen, WholeScreenShowsBannerItemsAndFooter) {
    state.menuSelection = 0;
    screen::drawMenuScreen(g, state);
    EXPECT_EQ(findTextRow(g, 1, screen::green),
              "Korvant utility - racing with 'real' FedEx CART starting grid");
    const std::string select =
        "Select option (by pressing the key or using arrows and pressing ENTER";
    EXPECT_EQ(findTextRow(g, 450, white), select);
    // The line has 69 characters of 8 pixels, 552 in all; half of that is 276, so it starts at
    // column 319 - 276 = 43.
    EXPECT_EQ(findTextX(g, 450, select, white), 319 - 8 * 69 / 2);
    EXPECT_EQ(findTextRow(g, 460, white), "NOTE: some options may not be available yet !!!");
    EXPECT_TRUE(areaIs(g, 21, 126, 224, 126, lightCyan));  // item 0 selected
    EXPECT_TRUE(areaIs(g, 20, 215, 289, 215, lightGrey));
    EXPECT_EQ(textAt(g, 22, 192, lightGrey, 35), "new starting grid will be generated");
    // The header uses the small font, so the screen has to go back to the default font and to
    // white before it returns.
    EXPECT_EQ(g.textSettings().font, screen::Font::Default);
    EXPECT_EQ(g.colour(), white);
}

TEST_F(MenuScreen, HeaderLinesAreYellowWithRedTailsCentredOnHTRows) {
    state.raceTag = "04";
    state.race.eventName = "Marlboro Grand Prix!";  // 20 characters
    state.race.trackName = "nazareth";              // 8 characters
    screen::drawMenuScreen(g, state);
    const int hT = screen::smallFontHeightT(g);
    ASSERT_EQ(hT, 14);
    // With hT at 14 the lines start on rows 50, 69 and 88. Each measured band is 15 rows, for
    // example 50 to 64, since the foot of a capital touches the row at top + hT; the bands don't
    // overlap.
    for (const int top : {50, 55 + hT, 60 + 2 * hT}) {
        SCOPED_TRACE(top);
        const Extent head = extentOf(g, top, top + hT, yellow);
        const Extent tail = extentOf(g, top, top + hT, red);
        // Stops the test if a colour is missing, because the comparisons below mean nothing on an
        // extent that was never set.
        ASSERT_GE(head.right, 0);
        ASSERT_GE(tail.right, 0);
        EXPECT_LT(head.right, tail.left);  // the tail follows the head
        EXPECT_GT(head.left, 0);           // and the line fits the screen
        EXPECT_LT(tail.right, 639);
        // Measured on lit pixels, which need not fill the whole text width, hence the tolerance of
        // a few pixels.
        EXPECT_NEAR((head.left + tail.right) / 2, 319, 4);       // centred as a whole
        EXPECT_GT(countColour(g, 0, top, 639, top, yellow), 0);  // capitals start on the row
    }
    // Nothing of the header above row 50 or in the band between it and the first panel.
    EXPECT_EQ(countColour(g, 0, 20, 639, 49, yellow) + countColour(g, 0, 20, 639, 49, red), 0);
    // The third line ends at 88 + 14 = 102, and the first panel starts at 125.
    EXPECT_EQ(countColour(g, 0, 110, 639, 124, yellow) + countColour(g, 0, 110, 639, 124, red), 0);
}

TEST_F(MenuScreen, RaceTagIsTheRedTailOfTheWelcomeLine) {
    screen::drawMenuScreen(g, state);
    // Measured over the first header line only, since the other two lines have red tails of their
    // own.
    const Extent tagOnly = extentOf(g, 50, 64, red);
    // The red tail is as wide as "04" in the small font.
    g.setTextStyle(screen::Font::Small, 6);
    // The small font has to be selected again before measuring, because drawMenuScreen leaves the
    // default font behind.
    EXPECT_NEAR(tagOnly.right - tagOnly.left + 1, g.textWidth("04"), 3);
    const Extent head = extentOf(g, 50, 64, yellow);
    const int combined = g.textWidth("Welcome to Race No 04");
    // Head and tail are centred as one string: the yellow part starts half the combined width left
    // of 319, not half of its own width.
    EXPECT_NEAR(head.left, 319 - combined / 2, 3);
}

// A selection outside 0 to 3 must be harmless, both through the state and in direct calls just
// below and just above the range.
TEST_F(MenuScreen, OutOfRangeSelectionHighlightsNothing) {
    state.menuSelection = 7;
    screen::drawMenuScreen(g, state);
    EXPECT_EQ(countColour(g, 0, 0, 639, 479, lightCyan), 0);
    screen::drawMenuItem(g, -1);
    screen::highlightMenuItem(g, 4);
    EXPECT_EQ(countColour(g, 0, 0, 639, 479, lightCyan), 0);
}

TEST_F(MenuScreen, ReportHeaderDrawsOverTheScreenAndLeavesYellow) {
    // A marker outside the header; it survives only if the report header doesn't clear the screen
    // first.
    g.putPixel(5, 300, screen::green);
    g.setColour(white);
    screen::drawReportHeader(g, state, "Race results for Race No ");
    EXPECT_EQ(g.pixel(5, 300), screen::green);  // no clear
    // Unlike drawMenuItem, this call doesn't put the caller's white back, so code that draws
    // afterwards continues in yellow unless it sets a colour.
    EXPECT_EQ(g.colour(), yellow);
    EXPECT_EQ(g.textSettings().font, screen::Font::Default);
    EXPECT_EQ(g.textSettings().size, 1);
    const Extent head = extentOf(g, 50, 64, yellow);
    const Extent tail = extentOf(g, 50, 64, red);
    EXPECT_LT(head.right, tail.left);
    // Rows 69 and 88 are the tops of the second and third lines, 55 + 14 and 60 + 28, the same
    // places as on the menu screen.
    EXPECT_GT(countColour(g, 0, 69, 639, 69, yellow), 0);
    EXPECT_GT(countColour(g, 0, 88, 639, 88, yellow), 0);
    EXPECT_EQ(findTextRow(g, 1, screen::green), "");  // no banner
}

}  // namespace
}  // namespace screen_tests
