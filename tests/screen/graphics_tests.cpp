// The graphics services on the headless screen: start and shutdown, the error path, the
// primitives and their clipping, both fonts' metrics and screen save and restore.
#include "screen/graphics.h"

#include <gtest/gtest.h>

#include "platform/program_exit.h"
#include "screen/headless.h"
#include "screen_fixture.h"
#include "support/screen_probe.h"
#include "views/menu_screen.h"

namespace screen_tests {
namespace {

using screen::Font;
using screen::Graphics;
using screen::HeadlessPresenter;
using testing_support::areaIs;
using testing_support::countColour;

// A first session changes the settings and the screen, then a second start on the same objects
// must bring the defaults back. This shows that start itself does the reset, not just the
// constructor.
TEST(GraphicsStart, OpensClearsAndResetsSettings) {
    HeadlessPresenter presenter;
    Graphics g(presenter);
    g.start();
    g.setColour(4);
    g.setFillStyle(2);
    g.setTextStyle(Font::Small, 6);
    g.setTextJustify(screen::HorizJustify::Right, screen::VertJustify::Top);
    // Leaves a coloured pixel behind, so the second start has something to clear at (10, 10).
    g.putPixel(10, 10, 9);
    g.shutdown();
    EXPECT_FALSE(g.isOpen());
    EXPECT_EQ(presenter.closes(), 1);

    g.start();
    EXPECT_TRUE(g.isOpen());
    EXPECT_EQ(presenter.opens(), 2);
    EXPECT_EQ(g.pixel(10, 10), screen::black);
    EXPECT_EQ(g.colour(), screen::white);
    EXPECT_TRUE(g.fillSettings().solid);
    EXPECT_EQ(g.fillSettings().colour, screen::white);
    EXPECT_EQ(g.textSettings().font, Font::Default);
    EXPECT_EQ(g.textSettings().size, 1);
    EXPECT_EQ(g.textSettings().horiz, screen::HorizJustify::Left);
    // Integer division: a maxX of 639 gives 319, the centre column that the menu tests expect for
    // centred text.
    EXPECT_EQ(g.maxX() / 2, 319);
}

// A failed open ends the program by throwing ProgramExit with the status inside, so the test can
// catch it and go on to check the message and the closed state.
TEST(GraphicsStart, FailureWritesTheReasonAndEndsWithStatusOne) {
    HeadlessPresenter presenter;
    presenter.failOpenWith("no display available");
    Graphics g(presenter);
    testing::internal::CaptureStdout();
    // Starts at a value other than the expected 1, so a start that returns without throwing fails
    // the status check.
    int status = -1;
    try {
        g.start();
    } catch (const platform::ProgramExit& exit) {
        status = exit.status;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Graphics error: no display available\n");
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(g.isOpen());
}

TEST(GraphicsKeys, KeysComeFromThePresenterInOrder) {
    HeadlessPresenter presenter;
    Graphics g(presenter);
    g.start();
    // The length is given because the string holds a zero byte; built from the bare literal, the
    // view would stop after 'a'. The zero must arrive as a key of its own, ahead of 'H'.
    presenter.pushKeys(std::string_view("a\0H\r", 4));
    presenter.pushKey(27);
    EXPECT_EQ(g.getKey(), 'a');
    EXPECT_EQ(g.getKey(), 0);
    EXPECT_EQ(g.getKey(), 'H');
    EXPECT_EQ(g.getKey(), 13);
    EXPECT_EQ(g.getKey(), 27);
    EXPECT_EQ(presenter.pendingKeys(), 0u);
    // An empty queue throws instead of waiting, so a test whose key script is too short fails
    // rather than hangs.
    EXPECT_THROW(g.getKey(), screen::KeyScriptExhausted);
}

using GraphicsPrimitives = ScreenTest;

TEST_F(GraphicsPrimitives, LinesIncludeBothEndsAndStayStraight) {
    g.setColour(14);
    g.line(10, 20, 30, 20);
    EXPECT_TRUE(areaIs(g, 10, 20, 30, 20, 14));
    // Both ends count, so columns 10 to 30 make 21 pixels. Counting over the whole screen also
    // rules out stray pixels elsewhere.
    EXPECT_EQ(countColour(g, 0, 0, 639, 479, 14), 21);

    // The drawing colour must survive clearDevice: the lines below still expect 14 without setting
    // it again.
    g.clearDevice();
    g.line(100, 100, 103, 110);  // steep: one pixel per row
    EXPECT_EQ(countColour(g, 0, 0, 639, 479, 14), 11);
    EXPECT_EQ(g.pixel(100, 100), 14);
    EXPECT_EQ(g.pixel(103, 110), 14);
    // Rows 100 to 110 with exactly one pixel each mean that the steep line has neither gaps nor
    // doubled pixels.
    for (int y = 100; y <= 110; ++y) {
        EXPECT_EQ(countColour(g, 0, y, 639, y, 14), 1) << "row " << y;
    }

    g.clearDevice();
    g.line(200, 200, 190, 190);  // drawn backwards along the diagonal
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(g.pixel(190 + i, 190 + i), 14);
    }
    EXPECT_EQ(countColour(g, 0, 0, 639, 479, 14), 11);
}

TEST_F(GraphicsPrimitives, EverythingClipsToTheScreen) {
    g.setColour(9);
    g.line(-1000000, 240, 2000000000, 240);
    EXPECT_TRUE(areaIs(g, 0, 240, 639, 240, 9));
    // The ends differ by 4294967294 on each axis, more than a 32-bit int holds, so clipping can't
    // simply subtract them as ints. The line runs along x = y, entering the screen at (0, 0) and
    // leaving through the bottom row at (479, 479).
    g.line(-2147483647, -2147483647, 2147483647, 2147483647);
    EXPECT_EQ(g.pixel(0, 0), 9);
    EXPECT_EQ(g.pixel(479, 479), 9);
    // One step past the right, left and bottom edges in turn; these writes have to be dropped
    // without harm.
    g.putPixel(640, 0, 9);
    g.putPixel(-1, 5, 9);
    g.putPixel(3, 480, 9);
    EXPECT_EQ(g.pixel(640, 0), screen::black);  // off the screen reads as black

    g.clearDevice();
    g.setFillStyle(3);
    // The outline, still in colour 9, lies wholly off the screen, so even the border pixels must
    // show the fill colour.
    g.fillPoly({screen::Point{-50, -50}, {700, -50}, {700, 500}, {-50, 500}});
    EXPECT_TRUE(areaIs(g, 0, 0, 639, 479, 3));

    // Text and images partly off the screen keep their visible part.
    g.setColour(14);
    g.setTextStyle(Font::Small, 6);
    g.outTextXY(630, 470, "Wide text off the edge");
    EXPECT_GT(countColour(g, 630, 470, 639, 479, 14), 0);
    g.setTextStyle(Font::Default, 1);
    g.setColour(15);
    g.outTextXY(-4, -4, "clipped");
    // With 8-pixel cells starting at row -4, only the lower four glyph rows are visible, on rows 0
    // to 3.
    EXPECT_GT(countColour(g, 0, 0, 60, 3, 15), 0);
    // This marker is at offset (20, 20) in the image taken from (600, 450), so putting the image
    // at (-20, -20) brings it to screen position (0, 0).
    g.putPixel(620, 470, 12);
    const screen::Image image = g.getImage(600, 450, 700, 500);  // off-screen part kept black
    EXPECT_EQ(image.width, 101);
    // Pixels are stored row by row with the full requested width of 101, not the visible width.
    // Row 49, column 100 stands for screen position (700, 499), which is off the screen.
    EXPECT_EQ(image.pixels.at(static_cast<std::size_t>(49 * 101 + 100)), screen::black);
    g.putImage(-20, -20, image);
    EXPECT_EQ(g.pixel(0, 0), 12);
    g.putImage(630, 470, image);
    EXPECT_EQ(g.pixel(639, 479), 3);  // from (609, 459)
}

TEST_F(GraphicsPrimitives, RectangleIsAnOutline) {
    g.setColour(15);
    g.rectangle(20, 30, 40, 50);
    EXPECT_TRUE(areaIs(g, 20, 30, 40, 30, 15));
    EXPECT_TRUE(areaIs(g, 20, 50, 40, 50, 15));
    EXPECT_TRUE(areaIs(g, 20, 30, 20, 50, 15));
    EXPECT_TRUE(areaIs(g, 40, 30, 40, 50, 15));
    // Inset by one pixel on each side, the interior must stay untouched.
    EXPECT_TRUE(areaIs(g, 21, 31, 39, 49, screen::black));
}

TEST_F(GraphicsPrimitives, FillPolyFillsInsideAndOutlinesInTheDrawingColour) {
    g.setColour(15);
    g.setFillStyle(7);
    // The list doesn't repeat the first corner, so the left side checked below appears only if
    // fillPoly closes the polygon itself.
    g.fillPoly({screen::Point{100, 100}, {200, 100}, {200, 150}, {100, 150}});
    EXPECT_TRUE(areaIs(g, 101, 101, 199, 149, 7));
    EXPECT_TRUE(areaIs(g, 100, 100, 200, 100, 15));
    EXPECT_TRUE(areaIs(g, 100, 150, 200, 150, 15));
    EXPECT_TRUE(areaIs(g, 100, 100, 100, 150, 15));
    EXPECT_TRUE(areaIs(g, 200, 100, 200, 150, 15));
    // The corners are inclusive: 99 * 49 = 4851 filled pixels plus 300 outline pixels make 5151,
    // which is 101 * 51. A larger sum would mean that something was drawn outside.
    EXPECT_EQ(countColour(g, 0, 0, 639, 479, 7) + countColour(g, 0, 0, 639, 479, 15), 101 * 51);

    // A triangle-like quadrilateral: filled only inside its edges.
    g.clearDevice();
    g.setColour(1);
    g.setFillStyle(2);
    // The last point repeats the first, so the shape is a triangle with its apex at (300, 300). At
    // row 310 it spans only about columns 290 to 310, so the points at 210 and 390 are inside its
    // bounding box but outside its edges.
    g.fillPoly({screen::Point{300, 300}, {400, 400}, {200, 400}, {300, 300}});
    EXPECT_EQ(g.pixel(300, 390), 2);
    EXPECT_EQ(g.pixel(210, 310), screen::black);
    EXPECT_EQ(g.pixel(390, 310), screen::black);
    EXPECT_EQ(g.pixel(300, 300), 1);
    EXPECT_TRUE(areaIs(g, 200, 400, 400, 400, 1));
}

// Each character is a cell of 8 by 8 pixels multiplied by the size: five characters are 40 wide at
// size 1 and 80 at size 2. The height doesn't depend on the text, so an empty string still has
// one.
TEST_F(GraphicsPrimitives, DefaultFontMetricsFollowTheSize) {
    EXPECT_EQ(g.textWidth("Hello"), 40);
    EXPECT_EQ(g.textHeight("Hello"), 8);
    EXPECT_EQ(g.textHeight(""), 8);
    g.setTextStyle(Font::Default, 2);
    EXPECT_EQ(g.textWidth("Hello"), 80);
    EXPECT_EQ(g.textHeight("x"), 16);
}

TEST_F(GraphicsPrimitives, SmallFontHeightOfTeeIsPinned) {
    g.setTextStyle(Font::Small, 6);
    EXPECT_EQ(g.textHeight("T"), 14);
    EXPECT_EQ(g.textHeight("gy"), 14);  // the same for any text
    // The header layout is built on this helper, so its result has to agree with textHeight at
    // size 6.
    EXPECT_EQ(screen::smallFontHeightT(g), 14);
    // The third header line must end above the menu's first panel area.
    EXPECT_LT(60 + 3 * screen::smallFontHeightT(g), 110);
    g.setTextStyle(Font::Small, 3);
    EXPECT_EQ(g.textHeight("T"), 7);
}

TEST_F(GraphicsPrimitives, SmallFontTextSpansItsWidthAndHeight) {
    g.setTextStyle(Font::Small, 6);
    g.setColour(14);
    const int width = g.textWidth("TTTT");
    EXPECT_GT(width, 4 * 8);
    // Widths add up by character with no extra for the string as a whole, which lets a line be
    // measured in parts.
    EXPECT_EQ(g.textWidth("TT"), width / 2);
    EXPECT_EQ(g.textWidth(""), 0);
    g.outTextXY(100, 50, "TTTT");
    // The bar of the first T is on row 50, its foot on row 50 + hT; nothing above the top.
    EXPECT_GT(countColour(g, 100, 50, 100 + width, 50, 14), 0);
    EXPECT_GT(countColour(g, 100, 64, 100 + width, 64, 14), 0);
    // This and the next two checks fence the text in above, below and to the right. Height 14
    // still lets the foot touch row 64, so the empty band starts at 65.
    EXPECT_EQ(countColour(g, 0, 0, 639, 49, 14), 0);
    EXPECT_EQ(countColour(g, 0, 65, 639, 479, 14), 0);
    EXPECT_EQ(countColour(g, 101 + width, 0, 639, 479, 14), 0);
}

TEST_F(GraphicsPrimitives, RightJustifiedTextEndsAtX) {
    g.setColour(15);
    g.setTextJustify(screen::HorizJustify::Right, screen::VertJustify::Top);
    g.outTextXY(300, 100, "ABC");
    g.setTextJustify(screen::HorizJustify::Left, screen::VertJustify::Top);
    // Three 8-pixel cells ending at 300 start at 300 - 24 = 276. The last cell covers columns 292
    // to 299, so column 300 itself stays empty.
    EXPECT_EQ(testing_support::textAt(g, 276, 100, 15, 3), "ABC");
    EXPECT_EQ(countColour(g, 300, 100, 639, 107, 15), 0);
}

TEST_F(GraphicsPrimitives, BitmapTextLeavesTheBackgroundAlone) {
    g.setFillStyle(4);
    g.setColour(4);
    g.fillPoly({screen::Point{0, 0}, {100, 0}, {100, 20}, {0, 20}});
    g.setColour(15);
    g.outTextXY(10, 5, "o");
    // The cell has 8 * 8 = 64 pixels. If text and background colours together account for all of
    // them, no black box was painted behind the glyph.
    EXPECT_EQ(countColour(g, 10, 5, 17, 12, 15) + countColour(g, 10, 5, 17, 12, 4), 64);
    EXPECT_GT(countColour(g, 10, 5, 17, 12, 4), 0);
    EXPECT_EQ(testing_support::textAt(g, 10, 5, 15, 1), "o");
}

// Bytes above 127 are DOS text (code page 437): 0xC4 is the full-width horizontal box line
// (in Latin-1 it would be a letter), 0x81 is u with diaeresis: the letter u with marks above.
TEST_F(GraphicsPrimitives, HighBytesDrawTheDosCharacterSet) {
    g.setColour(15);
    g.outTextXY(0, 0, "\xC4");
    int fullRows = 0;
    for (int y = 0; y < 8; ++y) {
        // Counts the rows in which all eight pixels of the cell are lit, as a box line needs in
        // order to join its neighbours.
        fullRows += countColour(g, 0, y, 7, y, 15) == 8 ? 1 : 0;
    }
    EXPECT_GE(fullRows, 1);

    // Both glyphs start on the same row, 20 columns apart, so they can be compared pixel by pixel;
    // the marks must add pixels to the plain letter.
    g.outTextXY(20, 0, "\x81");
    g.outTextXY(40, 0, "u");
    int differing = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            differing += g.pixel(20 + x, y) != g.pixel(40 + x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 0);
    EXPECT_GT(countColour(g, 20, 0, 27, 7, 15), countColour(g, 40, 0, 47, 7, 15));
}

TEST_F(GraphicsPrimitives, ImageRestoresTheRectanglePixelForPixel) {
    for (int i = 0; i < 50; ++i) {
        // Scatters pixels over different rows and colours, so an image that is shifted, mirrored
        // or cut short would not match when put back.
        g.putPixel(100 + i, 100 + (i * 7) % 30, i % 16);
    }
    // Only a lower bound, 1500 for 50 by 30 pixels, which leaves room for storage beyond the
    // pixels.
    EXPECT_GE(g.imageSize(100, 100, 149, 129), 50u * 30u);
    EXPECT_EQ(g.imageSize(149, 129, 100, 100), g.imageSize(100, 100, 149, 129));
    const screen::Pixels before = g.pixels();
    const screen::Image image = g.getImage(149, 129, 100, 100);  // corners in any order
    EXPECT_EQ(image.width, 50);
    EXPECT_EQ(image.height, 30);
    g.setFillStyle(12);
    g.setColour(13);
    g.fillPoly({screen::Point{100, 100}, {149, 100}, {149, 129}, {100, 129}});
    // Proves that the polygon really changed the screen; otherwise the final comparison could pass
    // with a putImage that does nothing.
    EXPECT_TRUE(g.pixels() != before);
    g.putImage(100, 100, image);
    // Compares the whole screen, so putImage must also leave everything outside the rectangle
    // alone.
    EXPECT_TRUE(g.pixels() == before);
}

TEST_F(GraphicsPrimitives, ClearDeviceAndViewportBlackenEverything) {
    g.setFillStyle(5);
    // Reaches all four corners, so a clear that stops a row or column short leaves colour behind.
    g.fillPoly({screen::Point{0, 0}, {639, 0}, {639, 479}, {0, 479}});
    g.clearViewport();
    EXPECT_TRUE(areaIs(g, 0, 0, 639, 479, screen::black));
    g.putPixel(5, 5, 3);
    g.clearDevice();
    EXPECT_EQ(g.pixel(5, 5), screen::black);
}

}  // namespace
}  // namespace screen_tests
