// The headless presenter (scripted keys, no display) and the PNG writer for screenshots.
#include "screen/headless.h"

#include <array>
#include <cstdio>
#include <memory>

namespace screen {

// Plays back queued key bytes in place of a display, and writes pictures of palette indices as PNG
// files. Keys join the back of a queue as values from 0 to 255 and waitKey takes them from the
// front, so they must be pushed before they are awaited. For a picture, writePng opens the file
// and encodePng builds its full contents in memory: indices become RGB rows, the rows become a
// zlib stream, and each part is framed as a checksummed chunk.
void HeadlessPresenter::pushKeys(std::string_view bytes) {
    for (const char c : bytes) {
        keys_.push_back(static_cast<unsigned char>(c));
    }
}

// Keeps the low eight bits, so one call adds exactly one byte. An extended key takes two calls, 0
// and then its scan code.
void HeadlessPresenter::pushKey(int byte) {
    keys_.push_back(byte & 0xFF);
}

bool HeadlessPresenter::open(std::string& error) {
    // An empty reason means success. A refused open is not counted and leaves the presenter
    // closed.
    if (!failReason_.empty()) {
        error = failReason_;
        return false;
    }
    ++opens_;
    open_ = true;
    return true;
}

void HeadlessPresenter::close() {
    // Only a close that ends an open state is counted, so repeated calls do not disturb the tally.
    if (open_) {
        ++closes_;
        open_ = false;
    }
}

int HeadlessPresenter::waitKey(const Pixels&) {
    if (keys_.empty()) {
        throw KeyScriptExhausted{};
    }
    const int byte = keys_.front();
    keys_.pop_front();
    return byte;
}

namespace {

// The inversions before and after let a result be passed back in as crc to continue over a further
// block. The table is built once, on the first call.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                // Bits leave at the low end, so this is the reflected form of the polynomial and
                // the shifts go right.
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : data) {
        // Reducing at every byte keeps both sums below 65521, so neither overflows and each fits
        // its 16-bit half. Bytes 1 and 2 give a = 4 and b = 6, hence 0x00060004.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // The highest byte goes first, as PNG and zlib expect: 640 is written as 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void putChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& body) {
    putBigEndian(out, static_cast<std::uint32_t>(body.size()));
    // Noted after the length is written, because the checksum covers the type and body but not the
    // length.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

// The rows of the image as PNG scanlines: filter byte 0, then RGB.
std::vector<std::uint8_t> scanlines(const Pixels& pixels, int width, int height) {
    std::vector<std::uint8_t> raw;
    // A row takes one filter byte and three bytes a pixel: 1921 for width 640, or 922080 for 480
    // rows.
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            const std::uint32_t rgb = egaPalette[(at < pixels.size() ? pixels[at] : 0) & 0x0F];
            raw.push_back(static_cast<std::uint8_t>(rgb >> 16));
            raw.push_back(static_cast<std::uint8_t>(rgb >> 8));
            raw.push_back(static_cast<std::uint8_t>(rgb));
        }
    }
    return raw;
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    // A stored block holds its length in 16 bits, so longer data must be split. The 922080 bytes
    // of a full screen make 14 full blocks and one of 4590.
    constexpr std::size_t maxBlock = 65535;
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t pos = 0;
    // The body runs at least once, so empty input still yields the final block that ends the
    // stream.
    do {
        const std::size_t length = std::min(maxBlock, raw.size() - pos);
        const bool last = pos + length == raw.size();
        // The low bit marks the last block, and the zero bits above it select the stored type.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        // The length is repeated with its bits inverted, low byte first, and decoders compare the
        // two.
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
    } while (pos < raw.size());
    // Taken over the raw bytes, without the block headers.
    putBigEndian(out, adler32(raw));
    return out;
}

std::vector<std::uint8_t> encodePng(const Pixels& pixels, int width, int height,
                                    ZlibEncoder encode) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no interlace
    putChunk(png, "IHDR", header);
    const std::vector<std::uint8_t> raw = scanlines(pixels, width, height);
    putChunk(png, "IDAT", encode != nullptr ? encode(raw) : zlibStored(raw));
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace

bool writePng(const Pixels& pixels, const std::string& hostPath) {
    return writePng(pixels, screenWidth, screenHeight, hostPath);
}

bool writePng(const Pixels& pixels, int width, int height, const std::string& hostPath,
              ZlibEncoder encode) {
    // Checked before the file is opened, so a bad size does not create or empty a file.
    if (width < 1 || height < 1) {
        return false;
    }
    // The deleter closes the file on every way out, including an exception while encoding.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(hostPath.c_str(), "wb"),
                                                               &std::fclose);
    if (!file) {
        return false;
    }
    const std::vector<std::uint8_t> png = encodePng(pixels, width, height, encode);
    const bool written = std::fwrite(png.data(), 1, png.size(), file.get()) == png.size();
    // The deleter discards the result of fclose, so flushing here lets a failed write of buffered
    // bytes show in the return value.
    return written && std::fflush(file.get()) == 0;
}

}  // namespace screen
