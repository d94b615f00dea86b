#pragma once
// Small text helpers with the C library's DOS-era meaning; they ask nothing of the host.
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// ASCII lower case (DOS names are ASCII).
std::string lowerCase(std::string_view text);
void lowerCaseInPlace(std::string& text);
// ASCII upper case (DOS shows names in upper case).
std::string upperCase(std::string_view text);

// True for the C locale's white space: blank, tab, line feed, vertical tab, form feed, CR.
bool isBlank(int c);

// Decimal reading as atoi/atol do: leading white space skipped, an optional "+" or "-", then
// digits up to the first other character; no digits give 0. The value wraps modulo 2^64
// instead of overflowing; callers narrow it to the width they store.
std::int64_t parseDecimal(std::string_view text);
// The same, starting at a position of a line (0 when the line is shorter).
std::int64_t parseDecimalAt(std::string_view line, std::size_t position);

// True when the bytes hold a carriage return that is not followed by a line feed: text mode
// drops it, so the lines it ends would be read as one.
bool hasLoneCarriageReturn(std::string_view bytes);

}  // namespace base
