// Title panel, message box, input box, banner and centred label on the headless screen.
#include "screen/panels.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host_kind.h"
#include "screen_fixture.h"
#include "support/screen_probe.h"
#include "views/menu_screen.h"

namespace screen_tests {
namespace {

using screen::black;
using screen::blue;
using screen::lightGrey;
using screen::red;
using screen::white;
using testing_support::areaIs;
using testing_support::countColour;
using testing_support::findTextRow;
using testing_support::findTextX;
using testing_support::textAt;

// Something on every pixel, so that a restore can be told from a clear.
void drawBusyScreen(screen::Graphics& g) {
    for (int y = 0; y < screen::screenHeight; ++y) {
        g.setColour((y / 3) % 16);
        g.line(0, y, 639, y);
    }
    g.setColour(white);
    g.outTextXY(10, 205, "text under the dialog");
}

using TitlePanel = ScreenTest;

TEST_F(TitlePanel, FillsOutlinesAndCentresTheCaptionOnTheTopEdge) {
    g.setColour(white);
    g.setFillStyle(8);
    screen::drawTitlePanel(g, 100, 100, 300, 140, 3, 14, "Caption");
    EXPECT_TRUE(areaIs(g, 100, 100, 114, 100, white));  // outline left of the top line
    EXPECT_TRUE(areaIs(g, 286, 100, 300, 100, white));
    EXPECT_EQ(countColour(g, 115, 100, 285, 100, 3), 171 - countColour(g, 115, 100, 285, 100, 14));
    EXPECT_TRUE(areaIs(g, 100, 140, 300, 140, white));
    EXPECT_TRUE(areaIs(g, 101, 108, 299, 139, 8));
    // (100 + 300) / 2 - 56 / 2 = 172
    EXPECT_EQ(textAt(g, 172, 100, 14, 7), "Caption");
    EXPECT_EQ(g.colour(), white);
}

class MessageBox : public ScreenTest {
protected:
    int show(int colour, std::string_view l1, std::string_view l2, std::string_view l3,
             std::optional<std::string_view> l4 = std::nullopt) {
        presenter.pushKey('y');
        return screen::showMessageBox(g, "Info !", colour, l1, l2, l3, l4);
    }
};

TEST_F(MessageBox, FortyCharacterLineGivesTheDocumentedBox) {
    const std::string longest(40, 'x');
    EXPECT_EQ(show(4, "short", longest, "Press any key"), 'y');
    const screen::Graphics& s = shot(0);
    EXPECT_TRUE(areaIs(s, 154, 200, 154, 260, white));
    EXPECT_TRUE(areaIs(s, 484, 200, 484, 260, white));
    EXPECT_TRUE(areaIs(s, 154, 260, 484, 260, white));
    EXPECT_TRUE(areaIs(s, 154, 200, 168, 200, white));
    EXPECT_TRUE(areaIs(s, 470, 200, 484, 200, white));
    EXPECT_EQ(s.pixel(169, 200), lightGrey);  // the grey line over the top border
    EXPECT_EQ(s.pixel(153, 230), black);
    EXPECT_EQ(s.pixel(485, 230), black);
    EXPECT_EQ(s.pixel(300, 261), black);
    EXPECT_TRUE(areaIs(s, 155, 208, 483, 211, lightGrey));
    EXPECT_TRUE(areaIs(s, 155, 256, 483, 259, lightGrey));
    // Title in blue centred on the top edge; lines at 212, 224, 236.
    EXPECT_EQ(textAt(s, 319 - 24, 200, blue, 6), "Info !");
    EXPECT_EQ(textAt(s, 319 - 20, 212, black, 5), "short");
    EXPECT_EQ(textAt(s, 159, 224, red, 40), longest);
    EXPECT_EQ(textAt(s, 319 - 52, 236, black, 13), "Press any key");
    EXPECT_EQ(countColour(s, 155, 248, 483, 255, black), 0);  // no line 4
    EXPECT_EQ(g.colour(), black);
}

TEST_F(MessageBox, LineTwoTakesItsColourUnlessZero) {
    struct Case {
        int colour;
        int expected;
    };
    for (const Case c : {Case{4, red}, Case{0, black}, Case{1, blue}}) {
        presenter.screens.clear();
        show(c.colour, "first line", "c:\\indycar\\drivers2.txt", "third");
        const screen::Graphics& s = shot(0);
        // The path in the host's form: slashes on POSIX, as given on Windows.
        const std::string line2 =
            platform::windowsHost ? "c:\\indycar\\drivers2.txt" : "c:/indycar/drivers2.txt";
        EXPECT_EQ(findTextRow(s, 224, c.expected), line2) << "colour " << c.colour;
        EXPECT_EQ(findTextRow(s, 212, black), "first line");
        EXPECT_EQ(findTextRow(s, 236, black), "third");
    }
}

TEST_F(MessageBox, TitleDoesNotWidenTheBox) {
    // W = 80: x 274 to 364, whatever the title's width.
    for (const std::string& title : {std::string("Info !"), std::string(60, 'T')}) {
        presenter.screens.clear();
        presenter.pushKey(13);
        screen::showMessageBox(g, title, 0, "ten chars.", "", "");
        const screen::Graphics& s = shot(0);
        EXPECT_TRUE(areaIs(s, 274, 208, 274, 260, white)) << title;
        EXPECT_TRUE(areaIs(s, 364, 208, 364, 260, white)) << title;
        EXPECT_EQ(s.pixel(273, 230), black) << title;
        EXPECT_EQ(s.pixel(365, 230), black) << title;
    }
}

TEST_F(MessageBox, FourthLineCountsOnlyWhenGiven) {
    show(0, "a", "b", "c", std::string(50, 'w'));
    const screen::Graphics& s = shot(0);
    // W = 400: x 114 to 524; line 4 at y 248.
    EXPECT_TRUE(areaIs(s, 114, 201, 114, 260, white));
    EXPECT_TRUE(areaIs(s, 524, 201, 524, 260, white));
    EXPECT_EQ(textAt(s, 119, 248, black, 50), std::string(50, 'w'));

    presenter.screens.clear();
    show(0, "a", "b", "c", std::string_view());
    // W = 8: the box spans x 310 to 328 and row 248 onwards holds nothing black inside it.
    EXPECT_EQ(countColour(shot(0), 0, 248, 639, 255, black), 8 * (640 - 19));
}

// A folder's name from the host (UTF-8) is drawn in the screen's code page: each accented
// letter as its one glyph, a letter the code page lacks as the stand-in, the rest as it is;
// text already in the code page (a roster's names) is drawn as before.
TEST_F(MessageBox, HostTextIsDrawnInTheCodePage) {
    struct Case {
        std::string host;
        std::string drawnAs;
    };
    const Case cases[] = {
        {"C:\\Users\\Zo\xC3\xA9\\Saisons \xC3\xA9t\xC3\xA9",
         "C:\\Users\\Zo\x82\\Saisons \x82t\x82"},
        {"D:\\\xD0\x97\xD0\xB8\xD0\xBC\xD0\xB0\\season", "D:\\????\\season"},
        {"Zo\x82 Racer", "Zo\x82 Racer"},
    };
    for (const Case& c : cases) {
        presenter.screens.clear();
        show(red, "This folder is not a season folder of korvant:", c.host, "third", "fourth");
        show(red, "This folder is not a season folder of korvant:", c.drawnAs, "third", "fourth");
        ASSERT_EQ(presenter.screens.size(), 2u);
        EXPECT_TRUE(presenter.screens[0] == presenter.screens[1]) << c.drawnAs;
    }
    // The probe reads ASCII only: the glyph of byte 0x82 is a gap between the rest.
    EXPECT_EQ(findTextRow(shot(0), 224, red), "Zo  Racer");
}

TEST_F(MessageBox, RestoresTheScreenAndAnswersOneByteOfAnExtendedKey) {
    drawBusyScreen(g);
    const screen::Pixels before = g.pixels();
    presenter.pushKeys(std::string_view("\0H", 2));
    // The title is wider than the box: it is put back too.
    EXPECT_EQ(screen::showMessageBox(g, "Question !!", 0, "Continue?", "", "(y/n)"), 0);
    EXPECT_EQ(presenter.pendingKeys(), 1u);  // the code byte stays for the next reader
    EXPECT_TRUE(presenter.screens.at(0) != before);
    EXPECT_TRUE(g.pixels() == before);
}

TEST_F(MessageBox, RestoresTheScreenWhenTheWaitIsLeftByAnException) {
    drawBusyScreen(g);
    const screen::Pixels before = g.pixels();
    EXPECT_THROW(screen::showMessageBox(g, "Error !!!", 4, "x", "y", "z"),
                 screen::KeyScriptExhausted);
    EXPECT_TRUE(g.pixels() == before);
}

class InputBox : public ScreenTest {
protected:
    // Prompt of 10 characters: box x 259 to 379, y 300 to 324; text row at y 313.
    std::string type(std::string_view keys, int bufferSize = 80, std::string text = "old") {
        presenter.pushKeys(keys);
        screen::inputLine(g, 300, "Enter path", bufferSize, text);
        return text;
    }
};

TEST_F(InputBox, DrawsADarkGreyBoxWithTheYellowPromptAndTheTypedText) {
    EXPECT_EQ(type("ab\r"), "ab");
    ASSERT_EQ(presenter.screens.size(), 3u);
    const screen::Graphics& first = shot(0);
    EXPECT_TRUE(areaIs(first, 259, 301, 259, 324, white));
    EXPECT_TRUE(areaIs(first, 379, 301, 379, 324, white));
    EXPECT_TRUE(areaIs(first, 259, 324, 379, 324, white));
    EXPECT_EQ(first.pixel(258, 310), black);
    EXPECT_EQ(first.pixel(380, 310), black);
    EXPECT_EQ(textAt(first, 279, 300, screen::yellow, 10), "Enter path");
    EXPECT_TRUE(areaIs(first, 260, 308, 378, 323, screen::darkGrey));  // empty until a key

    const screen::Graphics& last = shot(2);
    EXPECT_EQ(textAt(last, 264, 313, white, 3), "ab_");
    EXPECT_EQ(textAt(last, 279, 300, screen::yellow, 10), "Enter path");
}

TEST_F(InputBox, KeysOtherThanPrintableBackspaceAndEnterAreIgnored) {
    struct Case {
        std::string keys;
        std::string expected;
    };
    const Case cases[] = {
        {"ab\x1b\tc\r", "abc"},                             // ESC and Tab neither end nor clear
        {std::string("x\x7f\x80\xff\x01\x1f y\r"), "x y"},  // outside 32..126
        {"abc\b\bd\r", "ad"},
        {"\b\b\bok\r", "ok"},                 // Backspace on empty stays empty
        {std::string("c:\0Hd\r", 6), "c:d"},  // an extended key is ignored whole
        {std::string("~ !\x7e\r"), "~ !~"},   // both ends of the printable range
        {"\r", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(type(c.keys), c.expected) << "keys: " << testing::PrintToString(c.keys);
        EXPECT_EQ(presenter.pendingKeys(), 0u);
    }
}

TEST_F(InputBox, TextNeverExceedsTheBufferLessOne) {
    EXPECT_EQ(type("abcdefg\r", 5), "abcd");
    EXPECT_EQ(type("abcdefg\bxy\r", 5), "abcx");
    EXPECT_EQ(type(std::string(100, 'p') + "\r", 80), std::string(79, 'p'));
    EXPECT_EQ(type("abc\r", 1), "");
    EXPECT_EQ(type("abc\r", 0), "");
}

TEST_F(InputBox, BackspaceOnEmptyTextRedrawsTheBox) {
    type("\b\r");
    ASSERT_EQ(presenter.screens.size(), 2u);
    EXPECT_EQ(textAt(shot(1), 264, 313, white, 2), "_ ");
}

TEST_F(InputBox, RestoresTheScreenPixelForPixel) {
    drawBusyScreen(g);
    const screen::Pixels before = g.pixels();
    EXPECT_EQ(type("c:\\ic2\\indy.exe\r"), "c:\\ic2\\indy.exe");
    EXPECT_TRUE(presenter.screens.at(3) != before);
    EXPECT_TRUE(g.pixels() == before);

    // Text longer than the box runs past its right edge and is put back as well.
    const std::string longPath(79, 'q');
    EXPECT_EQ(type(longPath + "\r"), longPath);
    EXPECT_GT(countColour(shot(presenter.screens.size() - 1), 380, 313, 639, 320, white), 0);
    EXPECT_TRUE(g.pixels() == before);
}

TEST_F(InputBox, ABoxPartlyOrWhollyOffTheScreenPutsBackOnlyWhatItCovered) {
    drawBusyScreen(g);
    const screen::Pixels before = g.pixels();
    for (const int y : {-100, -30, -10, 470, 479, 600}) {
        presenter.pushKeys("ab\r");
        std::string text;
        screen::inputLine(g, y, "Enter path", 80, text);
        EXPECT_EQ(text, "ab") << "y " << y;
        EXPECT_TRUE(g.pixels() == before) << "y " << y;
    }
}

using Banner = ScreenTest;

TEST_F(Banner, ClearsTheScreenAndCentresBothLines) {
    g.setFillStyle(4);
    g.fillPoly({screen::Point{0, 0}, {639, 0}, {639, 479}, {0, 479}});
    screen::drawBanner(g);
    const std::string title = "Korvant utility - racing with 'real' FedEx CART starting grid";
    EXPECT_EQ(findTextRow(g, 1, screen::green), title);
    EXPECT_EQ(findTextX(g, 1, title, screen::green), 319 - 8 * 61 / 2);  // 61 characters
    const std::string second = findTextRow(g, 11, lightGrey);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(findTextX(g, 11, second, lightGrey), 319 - 8 * static_cast<int>(second.size()) / 2);
    EXPECT_EQ(countColour(g, 0, 0, 639, 479, red), 0);
    EXPECT_EQ(countColour(g, 0, 20, 639, 479, black), 640 * 460);
    EXPECT_EQ(g.colour(), white);
}

using CentredLabel = ScreenTest;

TEST_F(CentredLabel, CentresTheWholeTextAndDrawsOnlyTheTailRed) {
    g.setColour(screen::yellow);
    screen::drawCentredLabel(g, 100, "Welcome to Race No ", "04");
    // 21 characters: x = 319 - 84 = 235; the tail starts 19 cells on.
    EXPECT_EQ(textAt(g, 235, 100, screen::yellow, 19), "Welcome to Race No ");
    EXPECT_EQ(textAt(g, 235, 100, red, 21), "                   04");
    EXPECT_EQ(countColour(g, 0, 100, 234, 107, screen::yellow), 0);
    EXPECT_EQ(countColour(g, 403, 100, 639, 107, red), 0);
    EXPECT_EQ(g.colour(), screen::yellow);

    g.setColour(screen::cyan);
    screen::drawCentredLabel(g, 120, "Event: ", "Nazareth");
    EXPECT_EQ(g.colour(), screen::yellow);  // a tail leaves the colour at 14
}

TEST_F(CentredLabel, WithoutTailKeepsTheColour) {
    g.setColour(screen::cyan);
    screen::drawCentredLabel(g, 300, "NOTE: centred");
    EXPECT_EQ(findTextX(g, 300, "NOTE: centred", screen::cyan), 319 - 52);
    EXPECT_EQ(g.colour(), screen::cyan);
    EXPECT_EQ(countColour(g, 0, 0, 639, 479, red), 0);
}

TEST_F(CentredLabel, CombinedTextIsCutAtSeventyNineCharacters) {
    g.setColour(white);
    screen::drawCentredLabel(g, 50, std::string(70, 'a'), std::string(20, 'b'));
    EXPECT_EQ(findTextRow(g, 50, white), std::string(70, 'a'));
    EXPECT_EQ(findTextRow(g, 50, red), std::string(9, 'b'));
    EXPECT_EQ(findTextX(g, 50, "a", white), 319 - 316);

    g.clearDevice();
    g.setColour(white);
    screen::drawCentredLabel(g, 80, std::string(90, 'c'), "tail");
    EXPECT_EQ(findTextRow(g, 80, white), std::string(79, 'c'));
    EXPECT_EQ(countColour(g, 0, 0, 639, 479, red), 0);
}

}  // namespace
}  // namespace screen_tests
