// Glyph matching on the headless screen through bit masks: a cell's 8 rows of "pixel has the
// colour" bits form a 64-bit key looked up among the font's glyphs.
#include "support/screen_probe.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "screen/font_data.h"

namespace testing_support {

namespace {

constexpr int cell = 8;

using GlyphKey = std::uint64_t;

// The top row ends up in the highest byte and the bottom row in the lowest. ColourPlane::keyAt
// packs its rows in the same order, and the two must stay alike for lookups to match.
GlyphKey keyOfBitmap(const std::array<std::uint8_t, 8>& rows) {
    GlyphKey key = 0;
    for (const std::uint8_t row : rows) {
        key = (key << 8) | row;
    }
    return key;
}

// The printable ASCII glyphs by their bitmaps (the space has none and is not listed).
const std::unordered_map<GlyphKey, char>& glyphsByKey() {
    // Built on the first call and shared by all later ones. emplace keeps the entry already there,
    // so if two characters had the same bitmap, the lower code would be the one reported.
    static const std::unordered_map<GlyphKey, char> table = [] {
        std::unordered_map<GlyphKey, char> t;
        for (int c = 33; c <= 126; ++c) {
            const GlyphKey key = keyOfBitmap(screen::fontdata::defaultFontBitmaps[c]);
            // Key 0 is what an empty cell gives, so a blank glyph in the table would be found all
            // over an empty screen.
            if (key != 0) {
                t.emplace(key, static_cast<char>(c));
            }
        }
        return t;
    }();
    return table;
}

// Which pixels of the screen have one colour, kept for every pixel as the 8 bits of the cell
// row starting there (the leftmost pixel in the top bit); off-screen pixels never have it.
class ColourPlane {
public:
    // One pass over the screen for a colour prepares every cell position, after which a lookup at
    // any x and y reads just eight bytes.
    ColourPlane(const screen::Graphics& g, int colour)
        : windows_(static_cast<std::size_t>(screen::screenWidth) * screen::screenHeight) {
        const screen::Pixels& pixels = g.pixels();
        for (int y = 0; y < screen::screenHeight; ++y) {
            unsigned bits = 0;
            // Going right to left, each step moves the earlier pixels one bit down and puts the
            // pixel at x in the top bit. If only x = 10 has the colour, the byte is 0x80 at 10,
            // 0x40 at 9, 0x01 at 3 and 0 at 2. Starting from 0 makes pixels past the right edge
            // count as unset.
            for (int x = screen::screenWidth - 1; x >= 0; --x) {
                const std::size_t at = index(x, y);
                bits = (bits >> 1) | (pixels[at] == colour ? 0x80u : 0u);
                windows_[at] = static_cast<std::uint8_t>(bits);
            }
        }
    }

    // The cell at (x, y) as a key: a bit set where the pixel has the colour.
    GlyphKey keyAt(int x, int y) const {
        GlyphKey key = 0;
        for (int row = 0; row < cell; ++row) {
            key = (key << 8) | windowAt(x, y + row);
        }
        return key;
    }

    // Gives no value both for an empty cell and for a shape that is no glyph; readCells tells the
    // two apart by the key.
    std::optional<char> glyphAt(int x, int y) const {
        const auto& table = glyphsByKey();
        const auto found = table.find(keyAt(x, y));
        if (found == table.end()) {
            return std::nullopt;
        }
        return found->second;
    }

private:
    static std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * screen::screenWidth + static_cast<std::size_t>(x);
    }

    std::uint8_t windowAt(int x, int y) const {
        // Beyond these limits no pixel of the cell row is on the screen. The test on x also keeps
        // the shift below under 8.
        if (y < 0 || y >= screen::screenHeight || x >= screen::screenWidth || x <= -cell) {
            return 0;
        }
        if (x < 0) {
            // A cell hanging over the left edge is the byte of column 0 moved right: at x = -3 the
            // top three bits, which stand for the off-screen pixels, become 0.
            return static_cast<std::uint8_t>(windows_[index(0, y)] >> -x);
        }
        return windows_[index(x, y)];
    }

    std::vector<std::uint8_t> windows_;
};

struct Found {
    int x;
    char c;
};

std::vector<Found> scanRow(const ColourPlane& plane, int y) {
    std::vector<Found> found;
    // Text may start at any pixel, so the scan moves one pixel at a time until a glyph matches. It
    // then skips the whole cell, so that no second glyph is sought within the one just read.
    for (int x = 0; x <= screen::screenWidth - cell;) {
        if (const auto c = plane.glyphAt(x, y)) {
            found.push_back({x, *c});
            x += cell;
        } else {
            ++x;
        }
    }
    return found;
}

std::string readCells(const ColourPlane& plane, int x, int y, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        const int cx = x + i * cell;
        // The blank test has to come first, since the table has no entry for key 0 and a space
        // would otherwise read as '?'.
        text += plane.keyAt(cx, y) == 0 ? ' ' : plane.glyphAt(cx, y).value_or('?');
    }
    return text;
}

std::string joinRow(const std::vector<Found>& found) {
    std::string text;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (i > 0) {
            const int gap = found[i].x - found[i - 1].x - cell;
            if (gap > 0) {
                // The free pixels are rounded to the nearest whole cell, with at least one space
                // for any gap. Characters at x 0 and 24 leave 16 pixels and get (16 + 4) / 8 = 2
                // spaces; a gap of 3 pixels gives 0, raised to 1.
                text.append(static_cast<std::size_t>(std::max(1, (gap + cell / 2) / cell)), ' ');
            }
        }
        text += found[i].c;
    }
    return text;
}

}  // namespace

std::string textAt(const screen::Graphics& g, int x, int y, int colour, int length) {
    return readCells(ColourPlane(g, colour), x, y, length);
}

std::string findTextRow(const screen::Graphics& g, int y, int colour) {
    return joinRow(scanRow(ColourPlane(g, colour), y));
}

std::optional<int> findTextX(const screen::Graphics& g, int y, std::string_view text, int colour) {
    // Besides having no position, an empty text would make the call to front() below undefined.
    if (text.empty()) {
        return std::nullopt;
    }
    const ColourPlane plane(g, colour);
    const int length = static_cast<int>(text.size());
    for (int x = 0; x + length * cell <= screen::screenWidth; ++x) {
        // Comparing the first glyph alone rules out most positions before a whole string is built.
        // It is also why a text with a leading space is not found: glyphAt never returns a space.
        if (plane.glyphAt(x, y) == text.front() && readCells(plane, x, y, length) == text) {
            return x;
        }
    }
    return std::nullopt;
}

std::optional<int> findTextY(const screen::Graphics& g, std::string_view text, int colour) {
    // The plane is built once and serves every row of the search.
    const ColourPlane plane(g, colour);
    for (int y = 0; y <= screen::screenHeight - cell; ++y) {
        if (joinRow(scanRow(plane, y)).find(text) != std::string::npos) {
            return y;
        }
    }
    return std::nullopt;
}

int countColour(const screen::Graphics& g, int x1, int y1, int x2, int y2, int colour) {
    int count = 0;
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
            count += g.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

bool areaIs(const screen::Graphics& g, int x1, int y1, int x2, int y2, int colour) {
    // Both corners belong to the rectangle, hence the + 1: corners at x 10 and 3 give a width of
    // 8. The long long operand also keeps the product below from being computed in int.
    const long long width = std::max(x1, x2) - std::min(x1, x2) + 1LL;
    const long long height = std::max(y1, y2) - std::min(y1, y2) + 1LL;
    return countColour(g, x1, y1, x2, y2, colour) == width * height;
}

}  // namespace testing_support
