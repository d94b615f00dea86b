// korvant-icon: draws korvant's desktop icon with the screen primitives (a chequered flag over
// a road with a racing stripe, and the letter K) and writes it as a PNG.
//
//   korvant-icon <file.png>
#include <cstdio>
#include <string>

#include "screen/graphics.h"
#include "screen/headless.h"

namespace {

constexpr int iconSize = 64;
constexpr int checks = 4;
constexpr int checkSize = 8;

void fillBox(screen::Graphics& g, int x1, int y1, int x2, int y2, int colour) {
    g.setColour(colour);
    g.setFillStyle(colour);
    g.fillPoly({{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}});
}

void drawFlag(screen::Graphics& g) {
    const int left = 26;
    const int top = 6;
    for (int row = 0; row < checks; ++row) {
        for (int col = 0; col < checks; ++col) {
            const int x = left + col * checkSize;
            const int y = top + row * checkSize;
            const int colour = (row + col) % 2 == 0 ? screen::white : screen::black;
            fillBox(g, x, y, x + checkSize - 1, y + checkSize - 1, colour);
        }
    }
    g.setColour(screen::lightGrey);
    g.rectangle(left - 1, top - 1, left + checks * checkSize, top + checks * checkSize);
    g.line(left - 2, top - 1, left - 2, 58);  // the pole
    g.line(left - 3, top - 1, left - 3, 58);
}

void drawRoad(screen::Graphics& g) {
    fillBox(g, 0, 44, iconSize - 1, iconSize - 1, screen::darkGrey);
    fillBox(g, 0, 52, iconSize - 1, 55, screen::red);
    g.setColour(screen::white);
    for (int x = 2; x < iconSize; x += 12) {
        g.line(x, 48, x + 5, 48);
    }
}

void drawLetter(screen::Graphics& g) {
    g.setTextStyle(screen::Font::Default, 3);
    g.setColour(screen::black);
    g.outTextXY(3, 13, "K");
    g.setColour(screen::yellow);
    g.outTextXY(1, 11, "K");
}

// The icon's pixels: the top left corner of the screen.
screen::Pixels iconPixels(const screen::Graphics& g) {
    screen::Pixels icon;
    icon.reserve(static_cast<std::size_t>(iconSize) * iconSize);
    for (int y = 0; y < iconSize; ++y) {
        for (int x = 0; x < iconSize; ++x) {
            icon.push_back(static_cast<std::uint8_t>(g.pixel(x, y)));
        }
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvant-icon <file.png>\n");
        return 2;
    }
    screen::HeadlessPresenter presenter;
    screen::Graphics g(presenter);
    g.start();
    fillBox(g, 0, 0, iconSize - 1, iconSize - 1, screen::blue);
    drawRoad(g);
    drawFlag(g);
    drawLetter(g);
    if (!screen::writePng(iconPixels(g), iconSize, iconSize, argv[1])) {
        std::fprintf(stderr, "korvant-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
