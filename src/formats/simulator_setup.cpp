/*
 * Reads driver names and car numbers from roster lines, and patches race values into the options
 * block in memory. The roster functions work on lines already read, at fixed positions.
 * putRaceOptions and optionsNumberAt share the offsets and byte order of the block, so a number
 * written by one can be read back by the other.
 */
#include "formats/simulator_setup.h"

#include <algorithm>

#include "formats/fields.h"
#include "platform/text.h"

namespace formats {

namespace roster {

std::string driverName(std::string_view line) {
    const std::string_view field = fieldAt(line, namePosition, nameFieldWidth);
    // A line end inside the field ends the name as a space would.
    const std::size_t end = field.find_first_of(" \r\n");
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

std::string playerName(const std::vector<std::string>& lines) {
    if (lines.size() < static_cast<std::size_t>(playerLineNumber)) {
        return {};
    }
    // The line number counts from 1 and the vector from 0.
    return driverName(lines[playerLineNumber - 1]);
}

}  // namespace roster

namespace {

void putInt32(OptionsBlock& block, std::size_t offset, std::int32_t value) {
    putLittleEndian(block.data() + offset, static_cast<std::uint32_t>(value), 4);
}

}  // namespace

void putRaceOptions(OptionsBlock& block, const RaceOptions& race) {
    putInt32(block, optRealStrength, race.realStrength);
    const std::string_view name = race.carSetName.substr(0, optCarSetEnd - optCarSetName);
    // Clears the seven name bytes first, so that a shorter name leaves no letters of the previous
    // one: "ABC" is followed by four zeros.
    std::fill(block.begin() + optCarSetName, block.begin() + optCarSetEnd, 0);
    std::copy(name.begin(), name.end(), block.begin() + optCarSetName);
    block[optCarSetEnd] = 0;
    putInt32(block, optCarCount, race.carCount);
    putInt32(block, optZeroField, 0);
    putInt32(block, optRaceTypeA, race.raceTypeA);
    block[optDirection] = race.direction;
    putInt32(block, optRaceTypeB, race.raceTypeB);
}

std::optional<std::int32_t> optionsNumberAt(std::span<const std::uint8_t> bytes,
                                            std::size_t offset) {
    // The number needs four bytes from the offset on: offset 153 takes a span of at least 157
    // bytes.
    if (bytes.size() < offset + 4) {
        return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(getLittleEndian(&bytes[offset], 4));
    return static_cast<std::int32_t>(bits);
}

}  // namespace formats
