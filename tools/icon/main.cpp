// korvant-icon: draws korvant's desktop icon with the screen primitives (a chequered flag over
// a road with a racing stripe, and the letter K) and writes it as a PNG, and with a second
// name also as a Windows icon file (.ico) that holds that PNG.
//
//   korvant-icon <file.png> [<file.ico>]
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/files.h"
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

void appendLittleEndian(std::string& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// An icon file of one image, the PNG `png` of iconSize x iconSize pixels: the icon directory
// (reserved 0, type 1, one entry), its entry (size, no palette, 1 plane, 32 bits, the
// image's length and offset) and the PNG, as Windows Vista and later read icons.
std::string iconFileOf(const std::string& png) {
    constexpr std::uint32_t headerSize = 6 + 16;
    std::string bytes;
    appendLittleEndian(bytes, 0, 2);
    appendLittleEndian(bytes, 1, 2);
    appendLittleEndian(bytes, 1, 2);
    appendLittleEndian(bytes, iconSize, 1);
    appendLittleEndian(bytes, iconSize, 1);
    appendLittleEndian(bytes, 0, 2);  // no palette; reserved
    appendLittleEndian(bytes, 1, 2);
    appendLittleEndian(bytes, 32, 2);
    appendLittleEndian(bytes, static_cast<std::uint32_t>(png.size()), 4);
    appendLittleEndian(bytes, headerSize, 4);
    return bytes + png;
}

bool writeIconFile(const std::string& pngPath, const std::string& icoPath) {
    const std::optional<std::string> png = platform::readWholeFile(pngPath);
    return png && platform::writeWholeFile(icoPath, iconFileOf(*png), platform::FileMode::Binary);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: korvant-icon <file.png> [<file.ico>]\n");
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
    if (argc == 3 && !writeIconFile(argv[1], argv[2])) {
        std::fprintf(stderr, "korvant-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
