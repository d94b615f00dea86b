// The PNG writer: a valid file that decodes back to the screen's colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "screen/headless.h"
#include "screen_fixture.h"
#include "testkit/scratch_folder.h"

namespace screen_tests {
namespace {

// Reads the four bytes from the highest down, so 00 00 02 80 gives 2 * 256 + 128 = 640. Going
// through at(), a file that ends too soon throws std::out_of_range and fails the test instead of
// reading past the end.
std::uint32_t readBigEndian(const std::string& data, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Where char is signed, a byte of 0x80 or more would widen to a negative number and set
        // all the higher bits; the cast prevents that.
        value = (value << 8) | static_cast<unsigned char>(data.at(at + i));
    }
    return value;
}

// CRC-32 worked out bit by bit without a table, so it shares nothing with the writer it checks.
// PNG wants the register to start as all ones and the result to be complemented.
std::uint32_t referenceCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) {
            // 0u - (crc & 1u) is all ones when the bit shifted out is 1 and zero otherwise, so the
            // polynomial is applied only in the first case.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// The length and the CRC are not kept: readChunks uses them up while splitting.
struct Chunk {
    std::string type;
    std::string body;
};

// Splits the file into chunks, checking every CRC.
std::vector<Chunk> readChunks(const std::string& png) {
    std::vector<Chunk> chunks;
    // Steps over the eight signature bytes, which the caller compares itself.
    std::size_t at = 8;
    // Twelve bytes are the least a chunk takes: length, type and CRC of four each around an empty
    // body.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = readBigEndian(png, at);
        Chunk chunk{png.substr(at + 4, 4), png.substr(at + 8, length)};
        // The CRC covers type and body but not the length field.
        EXPECT_EQ(readBigEndian(png, at + 8 + length), referenceCrc(chunk.type + chunk.body))
            << chunk.type;
        chunks.push_back(chunk);
        at += 12 + length;
    }
    // Fails when a few bytes, too short for a chunk, are left over at the end.
    EXPECT_EQ(at, png.size());
    return chunks;
}

// Inflates a zlib stream made only of stored blocks, checking its Adler-32.
std::string inflateStored(const std::string& z) {
    // zlib picks its second header byte so that the two, read as one big-endian number, divide by
    // 31: 0x785E is 30814 = 31 * 994.
    EXPECT_EQ(
        (static_cast<unsigned char>(z.at(0)) * 256 + static_cast<unsigned char>(z.at(1))) % 31, 0);
    std::string out;
    std::size_t at = 2;
    bool last = false;
    while (!last) {
        const auto header = static_cast<unsigned char>(z.at(at));
        last = (header & 1) != 0;
        // Above the last-block bit stand the two type bits, 0 for stored, and the padding up to
        // the byte boundary.
        EXPECT_EQ(header >> 1, 0) << "only stored blocks are expected";
        // Deflate stores this length low byte first, unlike the big-endian numbers elsewhere in
        // the file.
        const unsigned length = static_cast<unsigned char>(z.at(at + 1)) |
                                static_cast<unsigned char>(z.at(at + 2)) << 8;
        const unsigned check = static_cast<unsigned char>(z.at(at + 3)) |
                               static_cast<unsigned char>(z.at(at + 4)) << 8;
        EXPECT_EQ(length ^ check, 0xFFFFu);
        out += z.substr(at + 5, length);
        at += 5 + length;
    }
    // Adler-32 runs over the inflated bytes, not the stream; a starts at 1, so even empty output
    // has a checksum other than zero.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : out) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(readBigEndian(z, at), (b << 16) | a);
    EXPECT_EQ(at + 4, z.size());
    return out;
}

using PngWriter = ScreenTest;

TEST_F(PngWriter, WritesAValidRgbFileOfTheScreen) {
    testing_support::TempFolder folder;
    for (int colour = 0; colour < 16; ++colour) {
        g.putPixel(colour, 0, colour);
    }
    g.putPixel(639, 479, screen::yellow);
    const std::string path = (folder / "shot.png").string();
    ASSERT_TRUE(screen::writePng(g.pixels(), path));

    const std::string png = testing_support::readFile(path);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const std::vector<Chunk> chunks = readChunks(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    ASSERT_EQ(chunks[0].body.size(), 13u);
    EXPECT_EQ(readBigEndian(chunks[0].body, 0), 640u);
    EXPECT_EQ(readBigEndian(chunks[0].body, 4), 480u);
    // Eight bits a sample, colour type 2 (RGB), then compression, filter and interlace methods 0.
    // The explicit 5 keeps the zero bytes, at which a plain literal would end.
    EXPECT_EQ(chunks[0].body.substr(8), std::string("\x08\x02\x00\x00\x00", 5));
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");

    const std::string raw = inflateStored(chunks[1].body);
    // Each row is a filter byte and 640 RGB triples, 1921 bytes. All 480 rows make 922080, more
    // than the 65535 a stored block can hold, so inflateStored has to join several.
    const std::size_t stride = 1 + 3 * 640;
    ASSERT_EQ(raw.size(), stride * 480);
    auto rgbAt = [&](int x, int y) {
        const std::size_t at = static_cast<std::size_t>(y) * stride + 1 + 3 * x;
        return static_cast<std::uint32_t>(static_cast<unsigned char>(raw[at]) << 16 |
                                          static_cast<unsigned char>(raw[at + 1]) << 8 |
                                          static_cast<unsigned char>(raw[at + 2]));
    };
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(rgbAt(colour, 0), screen::egaPalette[colour]) << colour;
    }
    // Written out rather than taken from the palette; this pixel is the last three bytes of the
    // data.
    EXPECT_EQ(rgbAt(639, 479), 0xFFFF55u);
    EXPECT_EQ(rgbAt(320, 240), 0u);
    // Filter 0 leaves a row's bytes unchanged, which rgbAt depends on when it reads them as
    // colours.
    for (int y = 0; y < 480; ++y) {
        EXPECT_EQ(raw[static_cast<std::size_t>(y) * stride], '\0') << "filter byte of row " << y;
    }
}

// A picture of its own size (an icon), and a zlib stream from the caller's encoder.
std::vector<std::uint8_t> markedStored(const std::vector<std::uint8_t>& raw) {
    // One stored block, as the default writes, under a header with other level bits (0x5E)
    // so that the file shows whose stream it holds.
    const std::uint8_t header[] = {0x78,
                                   0x5E,
                                   1,
                                   static_cast<std::uint8_t>(raw.size()),
                                   static_cast<std::uint8_t>(raw.size() >> 8),
                                   static_cast<std::uint8_t>(~raw.size()),
                                   static_cast<std::uint8_t>(~raw.size() >> 8)};
    // The length has only two bytes, so raw must stay within 65535. The icon's 20 bytes give 14 00
    // and the complement EB FF.
    std::vector<std::uint8_t> out(std::begin(header), std::end(header));
    for (const std::uint8_t byte : raw) {
        out.push_back(byte);
    }
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const std::uint32_t adler = (b << 16) | a;
    // Highest byte first, the order in which inflateStored reads the checksum back.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(adler >> shift));
    }
    return out;
}

TEST_F(PngWriter, WritesAPictureOfItsOwnSizeThroughTheGivenEncoder) {
    testing_support::TempFolder folder;
    const screen::Pixels icon = {screen::red, screen::white, screen::blue, screen::green,
                                 screen::black};  // the sixth is missing: black
    const std::string path = (folder / "icon.png").string();
    ASSERT_TRUE(screen::writePng(icon, 3, 2, path, &markedStored));

    const std::vector<Chunk> chunks = readChunks(testing_support::readFile(path));
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(readBigEndian(chunks[0].body, 0), 3u);
    EXPECT_EQ(readBigEndian(chunks[0].body, 4), 2u);
    ASSERT_GE(chunks[1].body.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(chunks[1].body[1]), 0x5Eu) << "the encoder's stream";
    const std::string raw = inflateStored(chunks[1].body);
    // Two rows of 1 + 3 * 3 bytes, one literal for each; the missing pixel is the last three
    // zeros.
    EXPECT_EQ(raw, std::string("\0\xAA\0\0\xFF\xFF\xFF\0\0\xAA"
                               "\0\0\xAA\0\0\0\0\0\0\0",
                               20));
    // A width of zero is refused with false.
    EXPECT_FALSE(screen::writePng(icon, 0, 2, (folder / "empty.png").string()));
}

TEST_F(PngWriter, ReportsAFileThatCannotBeWritten) {
    testing_support::TempFolder folder;
    // The folder "missing" is never created, so the file cannot be opened.
    EXPECT_FALSE(screen::writePng(g.pixels(), (folder / "missing" / "shot.png").string()));
}

}  // namespace
}  // namespace screen_tests
