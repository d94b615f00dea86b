#pragma once
// Reading and writing fixed-position text fields and little-endian values, as the programs'
// files lay them out: fields at a column, the line end dropped, names cut at a pair of
// spaces, numbers read at a column the way the C library reads them, and lines skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace formats {

// The line without its final line feed (a line as readLine gives it keeps one).
std::string_view withoutLineEnd(std::string_view line);

// `width` characters from column `first` of the line without its line end (fewer where the
// line ends sooner, none past its end).
std::string_view fieldAt(std::string_view line, std::size_t first, std::size_t width);

// The text up to the first two consecutive spaces (all of it when there are none).
std::string_view beforePairOfSpaces(std::string_view text);

// A decimal floating-point number read as atof does in the C locale: leading white space,
// an optional sign, digits with an optional point and an optional exponent; 0 when there is
// none. Only decimal notation is taken ("inf", "nan" and hexadecimal read as 0).
double parseNumber(std::string_view text);
// The same, starting at a column (0 when the line is shorter).
double parseNumberAt(std::string_view line, std::size_t position);

// Reads and drops up to `count` lines of `bufferSize`-byte reads; returns how many were read.
// `last` (when given) keeps the last line read.
int skipLines(platform::File& file, int count, std::size_t bufferSize, std::string* last = nullptr);

// Little-endian unsigned values of 1 to 8 bytes.
std::uint64_t getLittleEndian(const unsigned char* bytes, std::size_t size);
void putLittleEndian(unsigned char* bytes, std::uint64_t value, std::size_t size);

}  // namespace formats
