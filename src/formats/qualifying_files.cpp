/*
 * Converts qualifying times between text, thousandths of a second and the two-byte form in the
 * saved game, and picks speeds, times and positions out of fixed columns. A time text is split at
 * its colon, summed in seconds and passed through truncatedTime, which makes the conversion to an
 * integer well defined. The result has 32 bits, while writeLapTime stores just the low 16. The
 * player's and the reference path differ on purpose in floating-point precision.
 */
#include "formats/qualifying_files.h"

#include <cmath>
#include <limits>

#include "formats/fields.h"
#include "platform/text.h"

namespace formats {
namespace {

constexpr std::size_t minuteCharacters = 2;

// The text from a position of a line (empty past its end).
std::string_view textFrom(std::string_view line, std::size_t position) {
    // The guard is needed because substr throws when the position lies past the end.
    return position < line.size() ? line.substr(position) : std::string_view();
}

// The minutes of a time text: the (at most) two characters right before its colon.
double minutesBefore(std::string_view timeText, std::size_t colon) {
    // With the colon at 1, as in "1:23.456", the start is 0; in "112:05.0" it is 1, which reads 12
    // minutes.
    const std::size_t start = colon > minuteCharacters ? colon - minuteCharacters : 0;
    return parseNumber(timeText.substr(start, colon - start));
}

}  // namespace

std::uint16_t getLapTime(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(getLittleEndian(bytes, lapTimeBytes));
}

void putLapTime(unsigned char* bytes, std::uint32_t time) {
    // The largest time that fits is 65535, or 65.535 seconds; 70000 is stored as 4464.
    putLittleEndian(bytes, time & 0xFFFFu, lapTimeBytes);
}

bool readLapTime(platform::File& save, std::int64_t offset, std::uint16_t& time) {
    unsigned char bytes[lapTimeBytes] = {};
    // The tests run in this order, and `time` stays untouched if one of them fails.
    if (offset < 0 || !save.seek(offset) || save.read(bytes, lapTimeBytes) != lapTimeBytes) {
        return false;
    }
    time = getLapTime(bytes);
    return true;
}

bool writeLapTime(platform::File& save, std::int64_t offset, std::uint32_t time) {
    unsigned char bytes[lapTimeBytes] = {};
    putLapTime(bytes, time);
    return save.seek(offset) && save.write(bytes, lapTimeBytes);
}

std::uint32_t truncatedTime(double thousandths) {
    // Written as a negation so that a NaN, for which each comparison is false, also ends here
    // instead of reaching the cast.
    if (!(thousandths > 0.0)) {
        return 0;
    }
    constexpr double largest = std::numeric_limits<std::uint32_t>::max();
    // Converting a double beyond the target's range is undefined, so it is capped first.
    if (thousandths >= largest) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(std::trunc(thousandths));
}

std::uint32_t playerTimeFromText(std::string_view timeText) {
    const std::size_t colon = timeText.find(':');
    float total = 0.0f;
    if (colon == std::string_view::npos) {
        total = static_cast<float>(parseNumber(timeText));
    } else {
        // The seconds are rounded to single precision, and the sum again. This shows in the
        // result: 20.001 becomes a float just below it, and truncation gives 20000. Using double
        // here would change such times.
        const float seconds = static_cast<float>(parseNumber(timeText.substr(colon + 1)));
        total = static_cast<float>(minutesBefore(timeText, colon) * 60.0 + seconds);
    }
    // The product of a single-precision total and 1000 is exact in double precision.
    return truncatedTime(static_cast<double>(total) * 1000.0);
}

std::uint32_t referenceTimeFromText(std::string_view timeText) {
    const std::size_t colon = timeText.find(':');
    double total = 0.0;
    if (colon == std::string_view::npos) {
        total = parseNumber(timeText);
    } else {
        // Stays in double precision throughout, so the same text can come out a thousandth apart
        // from playerTimeFromText.
        total = minutesBefore(timeText, colon) * 60.0 + parseNumber(timeText.substr(colon + 1));
    }
    return truncatedTime(total * 1000.0);
}

bool marksTimeMode(std::string_view line) {
    return line.find("Time") != std::string_view::npos;
}

float simulatorSpeed(std::string_view line) {
    return static_cast<float>(parseNumberAt(line, simulatorSpeedColumn));
}

std::uint32_t simulatorTime(std::string_view line) {
    return playerTimeFromText(textFrom(line, simulatorTimeColumn));
}

std::int16_t referencePosition(std::string_view line) {
    return static_cast<std::int16_t>(platform::parseDecimalAt(line, referencePositionColumn));
}

float referenceSpeed(std::string_view line) {
    return static_cast<float>(parseNumberAt(line, referenceValueColumn));
}

// Reads the same column as referenceSpeed, and nothing here tells the two kinds of line apart; the
// caller must know the mode.
std::uint32_t referenceTime(std::string_view line) {
    return referenceTimeFromText(textFrom(line, referenceValueColumn));
}

}  // namespace formats
