#include "formats/fields.h"

#include <gtest/gtest.h>

#include <string>

#include "testkit/scratch_folder.h"

namespace {

TEST(FormatsFields, FieldAtStopsAtTheLineEnd) {
    EXPECT_EQ(formats::fieldAt("abcdef\n", 2, 3), "cde");
    EXPECT_EQ(formats::fieldAt("abcdef\n", 4, 10), "ef");  // the line feed is not a field
    EXPECT_EQ(formats::fieldAt("abc\n", 3, 2), "");
    EXPECT_EQ(formats::fieldAt("abc", 9, 2), "");
    EXPECT_EQ(formats::withoutLineEnd("x\n"), "x");
    EXPECT_EQ(formats::withoutLineEnd("x\r"), "x\r");
}

TEST(FormatsFields, CutAtPairOfSpaces) {
    EXPECT_EQ(formats::beforePairOfSpaces("Al Unser Jr   "), "Al Unser Jr");
    EXPECT_EQ(formats::beforePairOfSpaces("One  Two"), "One");
    EXPECT_EQ(formats::beforePairOfSpaces("none"), "none");
    EXPECT_EQ(formats::beforePairOfSpaces("  lead"), "");
}

struct NumberCase {
    const char* text;
    double expected;
};

TEST(FormatsFields, ParseNumberReadsAsAtof) {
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
        EXPECT_DOUBLE_EQ(formats::parseNumber(c.text), c.expected) << c.text;
    }
    EXPECT_DOUBLE_EQ(formats::parseNumberAt("xxxx 12.5", 4), 12.5);
    EXPECT_DOUBLE_EQ(formats::parseNumberAt("xx", 4), 0.0);
}

TEST(FormatsFields, LittleEndianRoundTrips) {
    unsigned char bytes[4] = {};
    formats::putLittleEndian(bytes, 0x12345678u, 4);
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[3], 0x12);
    EXPECT_EQ(formats::getLittleEndian(bytes, 4), 0x12345678u);
    EXPECT_EQ(formats::getLittleEndian(bytes, 2), 0x5678u);
    formats::putLittleEndian(bytes, 70000, 2);  // only the low 16 bits fit
    EXPECT_EQ(formats::getLittleEndian(bytes, 2), 70000u & 0xFFFFu);
    EXPECT_EQ(bytes[2], 0x34);  // the bytes after it are untouched
}

TEST(FormatsFields, SkipLinesCountsWhatWasThere) {
    testing_support::TempFolder folder;
    const std::string path = (folder / "lines.txt").string();
    testing_support::writeFile(path, "one\r\ntwo\r\nthree\r\n");
    platform::File in =
        platform::File::open(path, platform::OpenKind::Read, platform::FileMode::Text);
    std::string last;
    EXPECT_EQ(formats::skipLines(in, 2, 250, &last), 2);
    EXPECT_EQ(last, "two\n");
    EXPECT_EQ(formats::skipLines(in, 5, 250), 1);
}

}  // namespace
