/*
 * Turns a PNG into plain RGB bytes, and packs bytes with zlib. readRgbPng walks the chunks, takes
 * the size from the header, joins the IDAT bodies, inflates them in one go and hands the result to
 * unfilter, which rebuilds the rows. A failing step sets the error text and ends the read, so a
 * returned picture holds exactly width * height * 3 bytes. deflateBest is independent of the
 * reader.
 */
#include "png_read.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace screenshots {

namespace {

// PNG numbers have their highest byte first: 00 00 02 80 gives 640. The caller must make sure that
// four bytes exist from `at` on.
std::uint32_t bigEndian(const std::string& data, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Without the unsigned cast a byte from 0x80 up could be sign-extended over the bits
        // already gathered.
        value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    }
    return value;
}

// Picks the neighbour nearest to a + b - c. With 10, 20 and 15 the estimate is 15, so c is taken.
// Ties go to a, then to b; another order would not match the encoder's.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

// Undoes the row filters in place; false on an unknown filter type.
bool unfilter(std::vector<std::uint8_t>& raw, int width, int height,
              std::vector<std::uint8_t>& rgb) {
    // A row in raw is one filter byte and then stride bytes, so rows start stride + 1 apart there
    // but stride apart in rgb. At width 2, row 1 has its filter byte at 7 and its pixels from 8.
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    rgb.assign(stride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t filter = raw[static_cast<std::size_t>(y) * (stride + 1)];
        const std::uint8_t* in = &raw[static_cast<std::size_t>(y) * (stride + 1) + 1];
        std::uint8_t* out = &rgb[static_cast<std::size_t>(y) * stride];
        const std::uint8_t* up = y > 0 ? out - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours come from the rebuilt output, not from the filtered input, so rows must
            // run top down and bytes left to right. Three bytes back is the same colour of the
            // previous pixel; outside the picture a neighbour counts as 0.
            const int a = i >= 3 ? out[i - 3] : 0;
            const int b = up != nullptr ? up[i] : 0;
            const int c = (i >= 3 && up != nullptr) ? up[i - 3] : 0;
            int predicted = 0;
            switch (filter) {
                case 0:
                    predicted = 0;
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = paeth(a, b, c);
                    break;
                default:
                    return false;
            }
            // The sum wraps at 256, as the filters are defined: 200 + 100 is stored as 44.
            out[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }
    return true;
}

}  // namespace

std::optional<RgbPicture> readRgbPng(const std::string& hostPath, std::string& error) {
    std::ifstream file(hostPath, std::ios::binary);
    if (!file) {
        error = "cannot be read";
        return std::nullopt;
    }
    const std::string data((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (data.size() < 8 || data.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) {
        error = "is not a PNG file";
        return std::nullopt;
    }
    RgbPicture picture;
    std::string compressed;
    bool headerSeen = false;
    // Besides its body a chunk has 12 bytes: length, type and checksum. The loop condition also
    // keeps the subtraction in the length check from wrapping below zero.
    for (std::size_t at = 8; at + 12 <= data.size();) {
        const std::uint32_t length = bigEndian(data, at);
        if (length > data.size() - at - 12) {
            error = "has a chunk that runs past its end";
            return std::nullopt;
        }
        const std::string type = data.substr(at + 4, 4);
        const std::string body = data.substr(at + 8, length);
        if (type == "IHDR" && body.size() == 13) {
            picture.width = static_cast<int>(bigEndian(body, 0));
            picture.height = static_cast<int>(bigEndian(body, 4));
            // The five bytes stand for depth 8, colour type RGB, the standard compression and
            // filter methods and no interlacing. The 4096 limit keeps the inflated buffer to about
            // 50 MB.
            if (body.compare(8, 5, std::string("\x08\x02\x00\x00\x00", 5)) != 0 ||
                picture.width < 1 || picture.height < 1 || picture.width > 4096 ||
                picture.height > 4096) {
                error = "is not an 8-bit RGB picture of a usable size";
                return std::nullopt;
            }
            headerSeen = true;
        } else if (type == "IDAT") {
            // A zlib stream may be split between IDAT chunks at any byte, so the parts are joined
            // before inflating.
            compressed += body;
        }
        at += 12 + length;
    }
    if (!headerSeen) {
        error = "has no header";
        return std::nullopt;
    }
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(picture.height) *
                                  (1 + 3 * static_cast<std::size_t>(picture.width)));
    // Goes in as the room available and comes back as the bytes produced. Too much data fails for
    // lack of room and too little fails the comparison, so unfilter can index raw without further
    // checks.
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(compressed.data()),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        rawSize != raw.size()) {
        error = "has picture data that does not inflate to its size";
        return std::nullopt;
    }
    if (!unfilter(raw, picture.width, picture.height, picture.rgb)) {
        error = "uses an unknown row filter";
        return std::nullopt;
    }
    return picture;
}

std::vector<std::uint8_t> deflateBest(const std::vector<std::uint8_t>& raw) {
    // compressBound gives the worst-case size; compress2 then sets `size` to the packed length, to
    // which the buffer is cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    out.resize(size);
    return out;
}

}  // namespace screenshots
