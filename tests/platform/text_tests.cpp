/*
 * Checks lower-casing and decimal parsing on plain text. Both keep to fixed ASCII rules, and
 * parsing has no error result: text without a leading number gives 0.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(PlatformText, LowerCaseTouchesOnlyAsciiLetters) {
    // "@" and "[" are the neighbours of "A" and "Z", and "`" comes just before "a", so a range
    // wrong by one shows here.
    EXPECT_EQ(platform::lowerCase("C:\\IndyCar\\INDY.EXE 12_@[`"), "c:\\indycar\\indy.exe 12_@[`");
    EXPECT_EQ(platform::lowerCase("\xC4\xD6"), "\xC4\xD6");
    std::string text = "Races\\07\\07QUAL.TXT";
    platform::lowerCaseInPlace(text);
    EXPECT_EQ(text, "races\\07\\07qual.txt");
}

struct DecimalCase {
    const char* text;
    std::int64_t expected;
};

TEST(PlatformText, ParseDecimalReadsAsAtol) {
    // Blanks are skipped, one sign is taken, then digits up to the first other character. Wrapping
    // is modulo 2^64: 18446744073709551621 is 2^64 + 5 and gives 5.
    const DecimalCase cases[] = {
        {"123", 123},
        {"007", 7},
        {"  42", 42},
        {"\t\n\v\f\r 9", 9},
        {"-17x", -17},
        {"+8", 8},
        {" 1 2", 1},
        {"12\n", 12},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+-3", 0},
        {"- 3", 0},
        {"x12", 0},
        {"2147483648", 2147483648LL},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        // Past 64 bits the value wraps instead of overflowing.
        {"18446744073709551615", -1},
        {"18446744073709551616", 0},
        {"18446744073709551621", 5},
        {"99999999999999999999999", 200376420520689663LL},
    };
    for (const DecimalCase& c : cases) {
        EXPECT_EQ(platform::parseDecimal(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(PlatformText, ParseDecimalStopsAtTheEndOfAView) {
    // The literal goes on with "45" after the view, so reading up to the terminating zero would
    // give 12345.
    const std::string_view digits("12345", 3);
    EXPECT_EQ(platform::parseDecimal(digits), 123);
}

TEST(PlatformText, ParseDecimalAtStartsAtAColumn) {
    // Columns count from 0, so 6 is the first blank after "Laguna". A column at or past the end
    // gives 0.
    EXPECT_EQ(platform::parseDecimalAt("Laguna  45 x", 6), 45);
    EXPECT_EQ(platform::parseDecimalAt("x-5", 1), -5);
    EXPECT_EQ(platform::parseDecimalAt("  7", 0), 7);
    EXPECT_EQ(platform::parseDecimalAt("abc", 3), 0);
    EXPECT_EQ(platform::parseDecimalAt("abc", 100), 0);
    EXPECT_EQ(platform::parseDecimalAt("", 0), 0);
}

}  // namespace
