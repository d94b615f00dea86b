// The in-memory 640 x 480 screen and its BGI-style primitives: clipped pixels, Bresenham
// lines, scanline-filled polygons, saved images and the text settings. The fonts are drawn
// by font_renderers.cpp and measured by text_metrics.cpp.
#include "screen/graphics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/program_exit.h"
#include "screen/font_renderers.h"
#include "screen/raster.h"

namespace screen {

using raster::onScreen;
using raster::roundDiv;
using raster::Wide;

// Keeps the screen as one byte a pixel, row by row, in an array that the drawing calls change and
// that present and getKey hand to the presenter. start opens the presenter and then resets
// colours, text settings and pixels, so whatever was set or drawn before it is lost. rectangle and
// the outline of fillPoly go through line, which clips for them and draws in the current colour.
// Text goes to one of two renderers, chosen by the current font. Saved images are plain copies of
// pixel blocks and keep no link to the screen.
const std::array<std::uint32_t, 16> egaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Keeps a reference, so the presenter must outlive this object. The pixel array has its full size
// from here on, which lets drawing and reading work even before start.
Graphics::Graphics(Presenter& presenter)
    : presenter_(presenter), pixels_(std::size_t{screenWidth} * screenHeight, black) {}

void Graphics::start() {
    // A second start closes the display first, so each successful open is matched by one close.
    if (open_) {
        presenter_.close();
        open_ = false;
    }
    std::string error;
    if (!presenter_.open(error)) {
        std::printf("Graphics error: %s\n", error.c_str());
        std::fflush(stdout);
        // open_ is still false here, so a later shutdown does not close a display that never
        // opened.
        throw platform::ProgramExit{1};
    }
    open_ = true;
    colour_ = white;
    fill_ = FillSettings{};
    text_ = TextSettings{};
    clearDevice();
}

// Does nothing when already closed, so it may be called repeatedly. The pixels and settings stay
// as they were.
void Graphics::shutdown() {
    if (open_) {
        presenter_.close();
        open_ = false;
    }
}

void Graphics::setColour(int colour) {
    // Only the low four bits count, so 17 becomes 1 and -1 becomes 15. This keeps the colour a
    // valid index into the 16-entry palette.
    colour_ = colour & 0x0F;
}

void Graphics::setFillStyle(int colour) {
    fill_.solid = true;
    fill_.colour = colour & 0x0F;
}

// Takes its own colour and leaves the current drawing colour alone. Points off the screen are
// ignored.
void Graphics::putPixel(int x, int y, int colour) {
    if (onScreen(x, y)) {
        pixels_[static_cast<std::size_t>(y) * screenWidth + x] =
            static_cast<std::uint8_t>(colour & 0x0F);
    }
}

// A point off the screen reads as black, so callers cannot tell it from a real black pixel.
// getImage relies on this for its overhanging parts.
int Graphics::pixel(int x, int y) const {
    if (!onScreen(x, y)) {
        return black;
    }
    return pixels_[static_cast<std::size_t>(y) * screenWidth + x];
}

// Bresenham's line with both ends drawn. The pixel at step i along the major axis is found
// directly (minor offset = round(i * minor / major), halves rounded up), which gives the same
// pixels as the incremental form and lets the steps off screen be skipped whatever the
// coordinates are.
void Graphics::line(int x1, int y1, int x2, int y2) {
    // Widened before subtracting, because the difference of two int coordinates can exceed the int
    // range.
    const long long dx = std::llabs(static_cast<long long>(x2) - x1);
    const long long dy = std::llabs(static_cast<long long>(y2) - y1);
    const int sx = x2 >= x1 ? 1 : -1;
    const int sy = y2 >= y1 ? 1 : -1;
    // Stepping along the longer axis leaves no gaps, since the other coordinate then moves by at
    // most one pixel a step.
    const bool xMajor = dx >= dy;
    const long long major = xMajor ? dx : dy;
    const long long minor = xMajor ? dy : dx;
    const long long majorStart = xMajor ? x1 : y1;
    const int majorStep = xMajor ? sx : sy;
    const long long majorLimit = xMajor ? screenWidth : screenHeight;

    // Steps whose major coordinate lies on the screen.
    long long first = 0;
    long long last = major;
    if (majorStep > 0) {
        // With x1 = -100 and x2 = 1000, first becomes 100 and last becomes 739, so the loop visits
        // just x = 0 to 639.
        first = std::max(first, -majorStart);
        last = std::min(last, majorLimit - 1 - majorStart);
    } else {
        // Moving left or up, the far edge is met first: from x1 = 700, steps 0 to 60 are skipped
        // and step 61 lands on x = 639. A line wholly outside ends with first > last and draws
        // nothing.
        first = std::max(first, majorStart - (majorLimit - 1));
        last = std::min(last, majorStart);
    }
    for (long long i = first; i <= last; ++i) {
        // From (0,0) to (4,2) the offsets are 0, 1, 1, 2, 2, as 0.5 and 1.5 round up. Since the
        // offset counts from the start point, swapping the ends can move such halfway pixels to
        // the other side. A single point has major 0 and must not reach the division.
        const long long offset = major == 0 ? 0 : roundDiv(Wide{i} * minor, major);
        const long long a = majorStart + majorStep * i;
        const long long b = (xMajor ? y1 : x1) + (xMajor ? sy : sx) * offset;
        const long long x = xMajor ? a : b;
        const long long y = xMajor ? b : a;
        // The step range bounds only the major coordinate, so the minor one is still tested here.
        if (onScreen(x, y)) {
            pixels_[static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(colour_);
        }
    }
}

void Graphics::rectangle(int x1, int y1, int x2, int y2) {
    line(x1, y1, x2, y1);
    line(x2, y1, x2, y2);
    line(x2, y2, x1, y2);
    line(x1, y2, x1, y1);
}

// Scanline fill: on every row the crossings of the edges (each edge counted on the half-open
// range of its rows) are paired and the spans between them filled; the outline is then drawn
// over it, so edges and corners always belong to the polygon.
namespace {

// Insertion sort of the first `count` crossings of a scan line (at most one per edge).
void sortCrossings(std::array<long long, 4>& crossings, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        const long long value = crossings[i];
        std::size_t j = i;
        // Larger values shift up one place until the slot for this one is free.
        for (; j > 0 && crossings[j - 1] > value; --j) {
            crossings[j] = crossings[j - 1];
        }
        crossings[j] = value;
    }
}

}  // namespace

void Graphics::fillPoly(const std::array<Point, 4>& corners) {
    long long top = corners[0].y;
    long long bottom = corners[0].y;
    for (const Point& p : corners) {
        top = std::min<long long>(top, p.y);
        bottom = std::max<long long>(bottom, p.y);
    }
    // Clipping the rows first keeps the loop within the screen height even for huge coordinates.
    top = std::max<long long>(top, 0);
    bottom = std::min<long long>(bottom, screenHeight - 1);
    const std::uint8_t fillColour = static_cast<std::uint8_t>(fill_.colour & 0x0F);
    for (long long y = top; y <= bottom; ++y) {
        std::array<long long, 4> crossings{};
        std::size_t count = 0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Point& a = corners[i];
            const Point& b = corners[(i + 1) % corners.size()];
            // A horizontal edge has no single crossing and would divide by zero below. Its pixels
            // come from the outline.
            if (a.y == b.y) {
                continue;
            }
            const long long lowY = std::min(a.y, b.y);
            const long long highY = std::max(a.y, b.y);
            // Leaving out the lower end makes a corner between two descending edges count once,
            // not twice, so the crossings on a row stay even in number and can be paired.
            if (y < lowY || y >= highY || count == crossings.size()) {
                continue;
            }
            // For the square (10,0), (20,0), (20,10), (10,10), row 5 gives crossings 20 and 10,
            // sorted to 10 and 20, and x = 10 to 20 is filled, both ends included.
            const Wide num = Wide{y - a.y} * (static_cast<long long>(b.x) - a.x);
            crossings[count++] = a.x + roundDiv(num, static_cast<long long>(b.y) - a.y);
        }
        sortCrossings(crossings, count);
        for (std::size_t k = 0; k + 1 < count; k += 2) {
            const long long from = std::max<long long>(crossings[k], 0);
            const long long to = std::min<long long>(crossings[k + 1], screenWidth - 1);
            for (long long x = from; x <= to; ++x) {
                pixels_[static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(x)] =
                    fillColour;
            }
        }
    }
    // Must come after the fill, which would otherwise paint over the border. It also supplies the
    // bottom row, where the half-open ranges give no crossings.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        line(a.x, a.y, b.x, b.y);
    }
}

void Graphics::setTextStyle(Font font, int size) {
    text_.font = font;
    // Sizes outside 1 to 10 are pulled to the nearest limit, so 0 becomes 1.
    text_.size = std::clamp(size, 1, 10);
}

void Graphics::setTextJustify(HorizJustify horiz, VertJustify vert) {
    text_.horiz = horiz;
    text_.vert = vert;
}

void Graphics::outTextXY(int x, int y, std::string_view text) {
    // For right justification x is the right edge, so the width is measured with the font and size
    // in force now. Set the text style before calling.
    const int left = text_.horiz == HorizJustify::Right ? x - textWidth(text) : x;
    if (text_.font == Font::Default) {
        drawBitmapText(*this, left, y, text);
    } else {
        drawStrokedText(*this, left, y, text);
    }
}

// Changes pixels only; colours and text settings survive.
void Graphics::clearDevice() {
    std::fill(pixels_.begin(), pixels_.end(), black);
}

void Graphics::clearViewport() {
    clearDevice();
}

namespace {

struct Rect {
    int left;
    int top;
    int width;
    int height;
};

// Accepts the two corners in any order. Both belong to the rectangle, hence the + 1: (10,20) and
// (19,24) give 10 x 5.
Rect normalised(int x1, int y1, int x2, int y2) {
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    const long long width = std::llabs(static_cast<long long>(x2) - x1) + 1;
    const long long height = std::llabs(static_cast<long long>(y2) - y1) + 1;
    // A saved image never needs more than the screen holds.
    return {left, top, static_cast<int>(std::min<long long>(width, screenWidth)),
            static_cast<int>(std::min<long long>(height, screenHeight))};
}

constexpr std::size_t imageHeaderBytes = 4;

}  // namespace

// Uses the same rectangle as getImage, at one byte a pixel plus the header: 10 x 5 gives 54. The
// header exists only in this figure, as Image keeps its dimensions in fields.
std::size_t Graphics::imageSize(int x1, int y1, int x2, int y2) const {
    const Rect r = normalised(x1, y1, x2, y2);
    return imageHeaderBytes +
           static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
}

// Pixels of the rectangle that lie off the screen are kept as black.
Image Graphics::getImage(int x1, int y1, int x2, int y2) const {
    const Rect r = normalised(x1, y1, x2, y2);
    Image image;
    image.width = r.width;
    image.height = r.height;
    image.pixels.assign(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height),
                        black);
    for (int row = 0; row < r.height; ++row) {
        for (int col = 0; col < r.width; ++col) {
            // The sums cannot overflow, because the capped width and height never reach past the
            // larger corner.
            image.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(r.width) +
                         static_cast<std::size_t>(col)] =
                static_cast<std::uint8_t>(pixel(r.left + col, r.top + row));
        }
    }
    return image;
}

void Graphics::putImage(int x, int y, const Image& image) {
    // An empty image, or one with fewer pixels than its dimensions claim, draws nothing, which
    // keeps the reads below inside the array.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() <
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return;
    }
    for (int row = 0; row < image.height; ++row) {
        for (int col = 0; col < image.width; ++col) {
            // Each pixel is clipped separately, so an image may overhang any edge. Black pixels
            // are copied like the rest and overwrite what was there.
            const long long px = static_cast<long long>(x) + col;
            const long long py = static_cast<long long>(y) + row;
            if (onScreen(px, py)) {
                pixels_[static_cast<std::size_t>(py) * screenWidth + static_cast<std::size_t>(px)] =
                    image.pixels[static_cast<std::size_t>(row) *
                                     static_cast<std::size_t>(image.width) +
                                 static_cast<std::size_t>(col)];
            }
        }
    }
}

// Passes the current pixels along so that the presenter can show them while it waits. Exceptions
// from the presenter pass through to the caller.
int Graphics::getKey() {
    return presenter_.waitKey(pixels_);
}

void Graphics::present() {
    presenter_.present(pixels_);
}

}  // namespace screen
