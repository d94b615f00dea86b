#pragma once
// The driver roster drivers2.txt as both programs read it: nine header lines, the player's
// driver on line 10, one computer driver a line after it, fields at fixed positions.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/fields.h"
#include "platform/text.h"

namespace roster {

constexpr const char* fileName = "drivers2.txt";
constexpr int headerLines = 9;
constexpr int playerLineNumber = 10;  // counted from 1
constexpr std::size_t carNumberPosition = 7;
constexpr std::array<std::size_t, 8> ratingPositions = {16, 20, 24, 28, 32, 36, 40, 44};
constexpr std::size_t ratingWidth = 3;
constexpr int ratingMax = 999;
constexpr std::size_t namePosition = 48;
constexpr std::size_t nameFieldWidth = 30;
constexpr std::size_t nameLimit = 29;

// The driver name of a driver line: the 30 characters from position 48 (fewer when the line
// ends sooner, a line end ending the field), cut at the first space, else to 29 characters;
// underscores become spaces.
inline std::string driverName(std::string_view line) {
    const std::string_view field = formats::fieldAt(line, namePosition, nameFieldWidth);
    // A line end inside the field ends the name as a space would.
    const std::size_t end = field.find_first_of(" \r\n");
    std::string name(field.substr(0, end == std::string_view::npos ? nameLimit : end));
    if (name.size() > nameLimit) {
        name.resize(nameLimit);
    }
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// The car number: the decimal integer at position 7.
inline int carNumber(std::string_view line) {
    return static_cast<int>(platform::parseDecimalAt(line, carNumberPosition));
}

}  // namespace roster
