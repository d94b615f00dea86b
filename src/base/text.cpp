/*
 * Changes case and reads numbers by plain character ranges, so the results do not depend on the
 * host's locale.
 */
#include "base/text.h"

#include <cstdint>

namespace base {

namespace {

// Bytes outside A to Z, those above 127 included, come back unchanged.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string lowerCase(std::string_view text) {
    std::string result(text);
    lowerCaseInPlace(result);
    return result;
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return result;
}

void lowerCaseInPlace(std::string& text) {
    for (char& c : text) {
        c = lowerAscii(c);
    }
}

std::int64_t parseDecimal(std::string_view text) {
    std::size_t i = 0;
    // The cast keeps bytes above 127 from reaching isBlank as negative numbers.
    while (i < text.size() && isBlank(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps modulo 2^64 instead of overflowing.
    std::uint64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10u + static_cast<std::uint64_t>(text[i] - '0');
    }
    if (negative) {
        // Negating while unsigned covers the lowest 64-bit value too: "-5" becomes 2^64 - 5, which
        // the cast below turns into -5.
        value = 0u - value;
    }
    return static_cast<std::int64_t>(value);
}

std::int64_t parseDecimalAt(std::string_view line, std::size_t position) {
    if (position >= line.size()) {
        return 0;
    }
    return parseDecimal(line.substr(position));
}

bool hasLoneCarriageReturn(std::string_view bytes) {
    for (std::size_t at = bytes.find('\r'); at != std::string_view::npos;
         at = bytes.find('\r', at + 1)) {
        // The end is tested first, so the next byte is read only if there is one. A final CR
        // counts as lone, and so does the first CR of CR CR LF.
        if (at + 1 == bytes.size() || bytes[at + 1] != '\n') {
            return true;
        }
    }
    return false;
}

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace base
