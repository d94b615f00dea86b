/*
 * Cuts fields and numbers out of text lines, skips lines of a file, and converts little-endian
 * values. The text helpers return views into the caller's line, so that line must outlive them.
 * Number reading has two stages: numberLength measures what counts as a number, and only that
 * stretch is given to strtod.
 */
#include "formats/fields.h"

#include <cstdlib>

#include "platform/text.h"

namespace formats {

using platform::isBlank;

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the decimal number that begins at `i` (sign, digits, point, exponent), or 0.
std::size_t numberLength(std::string_view text, std::size_t i) {
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on either side of the point count together, so ".5" and "5." are numbers while "-"
    // and "." are not.
    if (digits == 0) {
        return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is tried with a separate index and accepted only if a digit follows: "12e+"
        // has length 2, "-1.5e3x" has length 6.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i - start;
}

}  // namespace

std::string_view withoutLineEnd(std::string_view line) {
    // Removes one line feed at most; a carriage return before it stays.
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    return line;
}

std::string_view fieldAt(std::string_view line, std::size_t first, std::size_t width) {
    const std::string_view text = withoutLineEnd(line);
    // The check is needed because substr throws when the start lies past the end.
    return first < text.size() ? text.substr(first, width) : std::string_view();
}

std::string_view beforePairOfSpaces(std::string_view text) {
    return text.substr(0, text.find("  "));
}

double parseNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    const std::size_t length = numberLength(text, i);
    if (length == 0) {
        return 0.0;
    }
    // strtod rounds correctly; it gets only the digits found, so it cannot read further.
    const std::string number(text.substr(i, length));
    return std::strtod(number.c_str(), nullptr);
}

double parseNumberAt(std::string_view line, std::size_t position) {
    return position < line.size() ? parseNumber(line.substr(position)) : 0.0;
}

int skipLines(platform::File& file, int count, std::size_t bufferSize, std::string* last) {
    std::string line;
    int read = 0;
    // The count is tested before the read, so no line beyond it is consumed. If nothing is read,
    // `last` keeps its old content.
    while (read < count && file.readLine(line, bufferSize)) {
        ++read;
        if (last != nullptr) {
            *last = line;
        }
    }
    return read;
}

std::uint64_t getLittleEndian(const unsigned char* bytes, std::size_t size) {
    std::uint64_t value = 0;
    // Goes from the last byte, the most significant, down to the first: 34 12 gives 0x12 and then
    // 0x1234.
    for (std::size_t i = size; i > 0; --i) {
        value = (value << 8) | bytes[i - 1];
    }
    return value;
}

void putLittleEndian(unsigned char* bytes, std::uint64_t value, std::size_t size) {
    // Writes the lowest byte first, so 0x1234 in two bytes is 34 12. Higher bits that do not fit
    // in `size` bytes are dropped.
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(value & 0xFFu);
        value >>= 8;
    }
}

}  // namespace formats
