#include "simulator/roster_layout.h"

#include <algorithm>

#include "platform/text.h"

namespace roster {

std::string driverName(std::string_view line) {
    if (line.size() <= namePosition) {
        return {};
    }
    std::string_view field = line.substr(namePosition, nameFieldWidth);
    // A line end inside the field ends the name as a space would.
    std::size_t end = field.find_first_of(" \r\n");
    std::string name(field.substr(0, end == std::string_view::npos ? nameLimit : end));
    if (name.size() > nameLimit) {
        name.resize(nameLimit);
    }
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

int carNumber(std::string_view line) {
    return static_cast<int>(platform::parseDecimalAt(line, carNumberPosition));
}

}  // namespace roster
