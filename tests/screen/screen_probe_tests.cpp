// The screen probes other subsystems' tests rely on: they must read what was drawn and
// nothing else.
#include "support/screen_probe.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace screen_tests {
namespace {

using testing_support::areaIs;
using testing_support::countColour;
using testing_support::findTextRow;
using testing_support::findTextX;
using testing_support::findTextY;
using testing_support::textAt;

using ScreenProbe = ScreenTest;

// Text is read back by matching pixels of the colour asked for, cell by cell. A cell without such
// a pixel reads as a blank, and one whose pixels form no known character reads as '?'.
TEST_F(ScreenProbe, ReadsTextAtItsPlaceInItsColourOnly) {
    g.setColour(screen::white);
    g.outTextXY(40, 30, "Hello, World: {42} ~|`_");
    EXPECT_EQ(textAt(g, 40, 30, screen::white, 23), "Hello, World: {42} ~|`_");
    // The text is 23 characters long, so the two cells asked for beyond it come back as blanks and
    // the result keeps the full requested length.
    EXPECT_EQ(textAt(g, 40, 30, screen::white, 25), "Hello, World: {42} ~|`_  ");
    EXPECT_EQ(textAt(g, 40, 30, screen::red, 5), "     ");
    EXPECT_EQ(textAt(g, 41, 30, screen::white, 1), "?");  // off the cell grid
    EXPECT_EQ(textAt(g, 40, 31, screen::white, 1), "?");
}

TEST_F(ScreenProbe, ReadsTextOnAColouredBackgroundButNotAGlyphOfTheBackgroundColour) {
    g.setFillStyle(screen::lightGrey);
    g.fillPoly({screen::Point{0, 0}, {200, 0}, {200, 20}, {0, 20}});
    g.setColour(screen::black);
    g.outTextXY(8, 8, "Error");
    EXPECT_EQ(textAt(g, 8, 8, screen::black, 5), "Error");
    // A solid area of the colour asked for is no text.
    EXPECT_EQ(findTextRow(g, 2, screen::lightGrey), "");
}

// A row is read from its first character in the given colour, in steps of 8 pixels, and a
// character off that grid must still be found.
TEST_F(ScreenProbe, FindsEveryCharacterAlongARowWithItsGaps) {
    g.setColour(screen::yellow);
    g.outTextXY(3, 100, "left");
    g.outTextXY(3 + 8 * 7, 100, "middle");  // three empty cells between
    g.outTextXY(500, 100, "x");             // off the grid of the others
    g.setColour(screen::red);
    g.outTextXY(400, 100, "red");
    g.setColour(screen::yellow);
    g.outTextXY(200, 101, "below");  // another row
    // "middle" ends at 59 + 6 * 8 = 107. The 393 pixels from there to 500 hold 49 whole cells, and
    // the odd pixel adds no blank. "below", one pixel lower in the same colour, must not show up
    // here.
    EXPECT_EQ(findTextRow(g, 100, screen::yellow), "left   middle" + std::string(49, ' ') + "x");
    EXPECT_EQ(findTextRow(g, 100, screen::red), "red");
    EXPECT_EQ(findTextRow(g, 101, screen::yellow), "below");
    EXPECT_EQ(findTextRow(g, 99, screen::yellow), "");
    EXPECT_EQ(findTextX(g, 100, "middle", screen::yellow), 59);
    EXPECT_EQ(findTextX(g, 100, "absent", screen::yellow), std::nullopt);
    EXPECT_EQ(findTextY(g, "below", screen::yellow), 101);
    EXPECT_EQ(findTextY(g, "red", screen::yellow), std::nullopt);
}

// Starts at 33 because a space draws nothing and would be lost at the start of a row.
TEST_F(ScreenProbe, ReadsEveryPrintableCharacter) {
    std::string all;
    for (int c = 33; c <= 126; ++c) {
        all += static_cast<char>(c);
    }
    g.setColour(screen::cyan);
    // All 94 characters would need 752 pixels, more than the 640 of a row, so 70 go here and 24
    // below.
    g.outTextXY(0, 200, all.substr(0, 70));
    g.outTextXY(0, 210, all.substr(70));
    EXPECT_EQ(findTextRow(g, 200, screen::cyan) + findTextRow(g, 210, screen::cyan), all);
}

TEST_F(ScreenProbe, AreaAndCountSeeEachPixel) {
    g.putPixel(10, 10, screen::blue);
    g.putPixel(11, 10, screen::blue);
    EXPECT_TRUE(areaIs(g, 10, 10, 11, 10, screen::blue));
    // The corners may come in either order, and both belong to the area.
    EXPECT_TRUE(areaIs(g, 11, 10, 10, 10, screen::blue));
    EXPECT_FALSE(areaIs(g, 10, 10, 12, 10, screen::blue));
    EXPECT_EQ(countColour(g, 0, 0, 639, 479, screen::blue), 2);
    // This also relies on a started screen being black all over.
    EXPECT_EQ(countColour(g, 0, 0, 639, 479, screen::black), 640 * 480 - 2);
}

}  // namespace
}  // namespace screen_tests
