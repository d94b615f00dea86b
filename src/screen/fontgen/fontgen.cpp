// Build-time font generator: turns a PSF1 console font (already unpacked) and a Hershey .jhf
// stroke font into a C++ source with both fonts as constant tables, so that the program reads
// no font file at run time.
//
// Usage: korvant_fontgen FONT.psf FONT.jhf OUTPUT.cpp
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/code_page.h"

namespace {

constexpr int glyphRows = 8;
constexpr int firstStrokeChar = 32;
constexpr int strokeGlyphCount = 96;  // ASCII 32..127
constexpr int penUp = -128;

struct Bitmap {
    std::uint8_t rows[glyphRows] = {};
};

std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a PSF1 font with 8-line glyphs and a Unicode table; returns the bitmap for every code
// point the table names.
std::map<unsigned, Bitmap> readPsf1(const std::string& path) {
    const std::vector<std::uint8_t> data = readAll(path);
    if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
        throw std::runtime_error(path + " is not a PSF1 font");
    }
    const unsigned mode = data[2];
    const unsigned charSize = data[3];
    const unsigned glyphCount = (mode & 0x01) ? 512 : 256;
    if (charSize != glyphRows) {
        throw std::runtime_error(path + " does not have 8-line glyphs");
    }
    if ((mode & 0x02) == 0) {
        throw std::runtime_error(path + " has no Unicode table");
    }
    const std::size_t tableStart = 4 + std::size_t{glyphCount} * charSize;
    if (data.size() < tableStart) {
        throw std::runtime_error(path + " is cut short");
    }
    std::map<unsigned, Bitmap> byCodePoint;
    std::size_t pos = tableStart;
    for (unsigned glyph = 0; glyph < glyphCount && pos + 1 < data.size(); ++glyph) {
        bool inSequence = false;
        while (pos + 1 < data.size()) {
            const unsigned value = data[pos] | (data[pos + 1] << 8);
            pos += 2;
            if (value == 0xFFFF) {
                break;
            }
            if (value == 0xFFFE) {
                inSequence = true;  // combining sequences follow: not single code points
                continue;
            }
            if (!inSequence && byCodePoint.find(value) == byCodePoint.end()) {
                Bitmap bitmap;
                for (int row = 0; row < glyphRows; ++row) {
                    bitmap.rows[row] = data[4 + std::size_t{glyph} * charSize + row];
                }
                byCodePoint[value] = bitmap;
            }
        }
    }
    return byCodePoint;
}

struct StrokeGlyph {
    int left = 0;
    int right = 0;
    std::vector<int> vertices;  // x, y pairs; penUp, penUp between strokes
};

// Reads a Hershey .jhf file: one glyph a record of a 5-character number, a 3-character vertex
// count (the bounds pair included) and then the pairs, each coordinate a character offset by
// 'R'; " R" lifts the pen. A record may continue on following lines.
std::vector<StrokeGlyph> readJhf(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<StrokeGlyph> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() < 8) {
            continue;
        }
        const int count = std::stoi(line.substr(5, 3));
        std::string pairs = line.substr(8);
        std::string more;
        while (pairs.size() < static_cast<std::size_t>(count) * 2 && std::getline(in, more)) {
            if (!more.empty() && more.back() == '\r') {
                more.pop_back();
            }
            pairs += more;
        }
        if (count < 1 || pairs.size() < static_cast<std::size_t>(count) * 2) {
            throw std::runtime_error(path + ": glyph record cut short");
        }
        StrokeGlyph glyph;
        glyph.left = pairs[0] - 'R';
        glyph.right = pairs[1] - 'R';
        for (int v = 1; v < count; ++v) {
            const char cx = pairs[2 * static_cast<std::size_t>(v)];
            const char cy = pairs[2 * static_cast<std::size_t>(v) + 1];
            if (cx == ' ' && cy == 'R') {
                glyph.vertices.push_back(penUp);
                glyph.vertices.push_back(penUp);
            } else {
                glyph.vertices.push_back(cx - 'R');
                glyph.vertices.push_back(cy - 'R');
            }
        }
        glyphs.push_back(std::move(glyph));
    }
    if (glyphs.size() < strokeGlyphCount) {
        throw std::runtime_error(path + " has fewer than 96 glyphs");
    }
    glyphs.resize(strokeGlyphCount);
    return glyphs;
}

// The bitmap shown for a byte: ASCII as itself, bytes 128 to 255 as code page 437; control
// bytes and anything the console font lacks are blank.
Bitmap bitmapForByte(const std::map<unsigned, Bitmap>& font, unsigned byte) {
    if (byte < 32 || byte == 127) {
        return {};
    }
    const unsigned codePoint = formats::codePointOfDosByte(static_cast<unsigned char>(byte));
    const auto found = font.find(codePoint);
    return found == font.end() ? Bitmap{} : found->second;
}

void writeBitmapFont(std::ostream& out, const std::map<unsigned, Bitmap>& font) {
    out << "const std::array<std::array<std::uint8_t, 8>, 256> defaultFontBitmaps = {{\n";
    for (unsigned byte = 0; byte < 256; ++byte) {
        const Bitmap bitmap = bitmapForByte(font, byte);
        out << "    {{";
        for (int row = 0; row < glyphRows; ++row) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02x", bitmap.rows[row]);
            out << hex << (row + 1 < glyphRows ? ", " : "");
        }
        out << "}},\n";
    }
    out << "}};\n\n";
}

void writeStrokeFont(std::ostream& out, const std::vector<StrokeGlyph>& glyphs) {
    std::vector<int> all;
    out << "const std::array<StrokeGlyph, 96> smallFontGlyphs = {{\n";
    for (const StrokeGlyph& glyph : glyphs) {
        out << "    {" << glyph.left << ", " << glyph.right << ", " << all.size() / 2 << ", "
            << glyph.vertices.size() / 2 << "},\n";
        all.insert(all.end(), glyph.vertices.begin(), glyph.vertices.end());
    }
    out << "}};\n\n";
    out << "const std::array<std::int8_t, " << all.size() << "> smallFontVertexData = {{";
    for (std::size_t i = 0; i < all.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << all[i] << ",";
    }
    out << "\n}};\n\n";
    out << "const std::span<const std::int8_t> smallFontVertices(smallFontVertexData);\n\n";

    // Cap height: the extent of "T" from its top to the baseline.
    const StrokeGlyph& tee = glyphs['T' - firstStrokeChar];
    int top = 1000;
    int bottom = -1000;
    for (std::size_t i = 1; i < tee.vertices.size(); i += 2) {
        if (tee.vertices[i] != penUp) {
            top = std::min(top, tee.vertices[i]);
            bottom = std::max(bottom, tee.vertices[i]);
        }
    }
    out << "const int smallFontCapTop = " << top << ";\n";
    out << "const int smallFontBaseline = " << bottom << ";\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: korvant_fontgen FONT.psf FONT.jhf OUTPUT.cpp\n";
        return 2;
    }
    try {
        const auto bitmapFont = readPsf1(argv[1]);
        const auto strokeFont = readJhf(argv[2]);
        std::ostringstream out;
        out << "// Generated at build time from " << argv[1] << " and " << argv[2]
            << ". Do not edit.\n";
        out << "#include \"screen/font_data.h\"\n\nnamespace screen::fontdata {\n\n";
        writeBitmapFont(out, bitmapFont);
        writeStrokeFont(out, strokeFont);
        out << "\n}  // namespace screen::fontdata\n";
        std::ofstream file(argv[3], std::ios::binary);
        file << out.str();
        if (!file.flush()) {
            std::cerr << "korvant_fontgen: cannot write " << argv[3] << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "korvant_fontgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
