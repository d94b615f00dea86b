/*
 * Checks the small helpers that cut text lines into fields, read numbers, store little-endian
 * values, build paths and skip lines. Most are tried on literals alone; line skipping needs a real
 * file opened in text mode.
 */
#include "platform/fields.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

namespace {

TEST(PlatformFields, FieldAtStopsAtTheLineEnd) {
    // Positions count from 0 and the width is a maximum; a start at or past the end of the text
    // gives an empty field.
    EXPECT_EQ(platform::fieldAt("abcdef\n", 2, 3), "cde");
    EXPECT_EQ(platform::fieldAt("abcdef\n", 4, 10), "ef");  // the line feed is not a field
    EXPECT_EQ(platform::fieldAt("abc\n", 3, 2), "");
    EXPECT_EQ(platform::fieldAt("abc", 9, 2), "");
    EXPECT_EQ(platform::withoutLineEnd("x\n"), "x");
    // Only a line feed is taken off, so a lone CR stays.
    EXPECT_EQ(platform::withoutLineEnd("x\r"), "x\r");
}

TEST(PlatformFields, CutAtPairOfSpaces) {
    // Single spaces belong to the text; the cut comes at the first two in a row, so a text that
    // begins with a pair gives nothing.
    EXPECT_EQ(platform::beforePairOfSpaces("Al Unser Jr   "), "Al Unser Jr");
    EXPECT_EQ(platform::beforePairOfSpaces("One  Two"), "One");
    EXPECT_EQ(platform::beforePairOfSpaces("none"), "none");
    EXPECT_EQ(platform::beforePairOfSpaces("  lead"), "");
}

struct NumberCase {
    const char* text;
    double expected;
};

TEST(PlatformFields, ParseNumberReadsAsAtof) {
    // Reading stops at the first character that does not fit: "7e" gives 7 because no exponent
    // follows, and "1:23.456" gives 1. Words such as inf and hexadecimal digits are not taken as
    // numbers, so "0x10" gives its leading 0.
    const NumberCase cases[] = {
        {"215.5", 215.5},
        {"  38.12345xyz", 38.12345},
        {"-1.5e2", -150.0},
        {"7e", 7.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"", 0.0},
        {"abc", 0.0},
        {"inf", 0.0},
        {"0x10", 0.0},
        {"+.", 0.0},
        {"1:23.456", 1.0},
        {"\t\r 59.999", 59.999},
    };
    for (const NumberCase& c : cases) {
        EXPECT_DOUBLE_EQ(platform::parseNumber(c.text), c.expected) << c.text;
    }
    EXPECT_DOUBLE_EQ(platform::parseNumberAt("xxxx 12.5", 4), 12.5);
    EXPECT_DOUBLE_EQ(platform::parseNumberAt("xx", 4), 0.0);
}

TEST(PlatformFields, LittleEndianRoundTrips) {
    unsigned char bytes[4] = {};
    platform::putLittleEndian(bytes, 0x12345678u, 4);
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[3], 0x12);
    EXPECT_EQ(platform::getLittleEndian(bytes, 4), 0x12345678u);
    EXPECT_EQ(platform::getLittleEndian(bytes, 2), 0x5678u);
    // 70,000 is 0x11170, so the two bytes stored are 0x70 and 0x11, which read back as 4,464.
    platform::putLittleEndian(bytes, 70000, 2);  // only the low 16 bits fit
    EXPECT_EQ(platform::getLittleEndian(bytes, 2), 70000u & 0xFFFFu);
    EXPECT_EQ(bytes[2], 0x34);  // the bytes after it are untouched
}

TEST(PlatformFields, ExtensionSwapAndJoin) {
    EXPECT_EQ(platform::withExtension("cars\\wvydh78\\drivers2.txt", ".rnd"),
              "cars\\wvydh78\\drivers2.rnd");
    // The dot in the folder's name is no extension, so the new one is added; with several dots in
    // the file name only the part after the last is replaced.
    EXPECT_EQ(platform::withExtension("a.b\\name", ".$$$"), "a.b\\name.$$$");
    EXPECT_EQ(platform::withExtension("x.tar.gz", ".pck"), "x.tar.pck");
    EXPECT_EQ(platform::joinPath("c:\\korvant", "korvant.pts"), "c:\\korvant\\korvant.pts");
    EXPECT_EQ(platform::joinPath("/home/ann/", "korvant.pts"), "/home/ann/korvant.pts");
    // An empty folder adds no separator, which would turn the name into a path from the root.
    EXPECT_EQ(platform::joinPath("", "korvant.pts"), "korvant.pts");
    EXPECT_TRUE(platform::isBlank('\v'));
    EXPECT_FALSE(platform::isBlank('_'));
}

TEST(PlatformFields, SkipLinesCountsWhatWasThere) {
    testing_support::TempFolder folder;
    const std::string path = (folder / "lines.txt").string();
    testing_support::writeFile(path, "one\r\ntwo\r\nthree\r\n");
    platform::File in =
        platform::File::open(path, platform::OpenKind::Read, platform::FileMode::Text);
    std::string last;
    EXPECT_EQ(platform::skipLines(in, 2, 250, &last), 2);
    EXPECT_EQ(last, "two\n");
    // The count goes on from where the first call stopped, so only "three" is left of the five
    // lines asked for.
    EXPECT_EQ(platform::skipLines(in, 5, 250), 1);
}

}  // namespace
