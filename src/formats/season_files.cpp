/*
 * Converts the season's state file between bytes and a reading, and the calendar's lines into
 * records. decodeStateFile takes the two head bytes and the path apart and then lets stateStatus
 * judge the result, while encodeStateFile writes the same layout back. decodeRaceCount judges the
 * number on the first line, and decodeRaceLine cuts a race line at fixed columns and hands the
 * pieces to small helpers. Problems come back as status values beside the decoded data, so a
 * caller has to look at the status before using the rest.
 */
#include "formats/season_files.h"

#include <array>
#include <utility>

#include "formats/fields.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace formats {

namespace {

// The largest path length that one byte can hold; encodeStateFile cuts to it so that the length
// byte always agrees with the bytes that follow.
constexpr std::size_t maxLengthByte = 255;

constexpr std::size_t eventColumn = 4;
constexpr std::size_t eventWidth = 20;
constexpr std::size_t trackColumn = 25;
constexpr std::size_t trackWidth = 10;
constexpr std::size_t carCountColumn = 37;
constexpr std::size_t aiStrengthColumn = 43;
constexpr std::size_t realStrengthColumn = 50;
constexpr std::size_t raceTypeAColumn = 57;
constexpr std::size_t raceTypeBColumn = 62;
constexpr std::size_t directionColumn = 66;
constexpr std::size_t directionWidth = 3;
constexpr std::string_view pairOfSpaces = "  ";

// Compass codes with their values; the two-letter codes come first so that they win.
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 8> compassCodes = {{
    {"NE", 32},
    {"NW", 96},
    {"SW", 160},
    {"SE", 224},
    {"E", 0},
    {"N", 64},
    {"W", 128},
    {"S", 192},
}};

// The path bytes after the two head bytes: at most n of them, ending at the first NUL.
std::string storedPath(std::string_view bytes, std::size_t length) {
    // substr shortens the count when the file ends early, but it throws if there are fewer than 2
    // bytes, so decodeStateFile checks the size first.
    std::string path(bytes.substr(2, length));
    if (const std::size_t nul = path.find('\0'); nul != std::string::npos) {
        path.resize(nul);
    }
    return path;
}

// The first failing check wins. The length is the one the file's length byte gives, not the size
// of gamePath: a byte of 90 is PathTooLong even if a NUL ends the path after 10 characters.
StateFileStatus stateStatus(const StateFileReading& reading, std::size_t length) {
    if (reading.raceNumber == 0) {
        // Race 0 would take the calendar's title line for a race.
        return StateFileStatus::BadRace;
    }
    if (length > storedPathLimit) {
        return StateFileStatus::PathTooLong;
    }
    if (exeNameOf(reading.gamePath).size() > exeNameLimit) {
        return StateFileStatus::NameTooLong;
    }
    return StateFileStatus::Ok;
}

// A track name names one folder of the tracks folder: no separators, drive or parent folder.
bool isPlainFolderName(std::string_view name) {
    if (name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        if (platform::isSeparator(c) || c == ':') {
            return false;
        }
    }
    return true;
}

RaceLine::TrackStatus trackStatusOf(std::string_view field, std::string_view name) {
    // The pair of spaces is looked for before the width, so a short field that holds a pair is
    // still judged by its name. Without a pair, "Monza" at the line's end is LineEnded, while ten
    // characters such as "Silverston" are Unknown.
    if (field.find(pairOfSpaces) == std::string_view::npos) {
        return field.size() < trackWidth ? RaceLine::TrackStatus::LineEnded
                                         : RaceLine::TrackStatus::Unknown;
    }
    return isPlainFolderName(name) ? RaceLine::TrackStatus::Ok : RaceLine::TrackStatus::Unknown;
}

// The values run counterclockwise from east, 32 for each eighth of a turn. Only the start of the
// field has to match, so "NNE" gives 64 through "N"; an unknown code gives 0, the same as east.
std::uint8_t directionOf(std::string_view line) {
    const std::string_view field = fieldAt(line, directionColumn, directionWidth);
    for (const auto& [code, value] : compassCodes) {
        if (field.starts_with(code)) {
            return value;
        }
    }
    return 0;
}

std::int32_t int16At(std::string_view line, std::size_t column) {
    const std::int64_t value = platform::parseDecimalAt(line, column);
    // Keeps the low 16 bits and reads them as signed: 40000 becomes -25536 and 65537 becomes 1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::int32_t int32TimesTenAt(std::string_view line, std::size_t column) {
    const std::int64_t value = platform::parseDecimalAt(line, column);
    // Multiplies as unsigned because signed overflow would be undefined; the product wraps
    // instead, so 300000000 becomes -1294967296.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * 10u);
}

}  // namespace

std::uint8_t raceNumberByte(std::uint8_t raceNumber) {
    // The sum is made as an int and cut to a byte: race 200 gives 280, stored as 24, and
    // raceNumberFromByte turns 24 - 80 = -56 back into 200.
    return static_cast<std::uint8_t>(raceNumber + raceNumberBias);
}

std::uint8_t raceNumberFromByte(std::uint8_t byte) {
    return static_cast<std::uint8_t>(byte - raceNumberBias);
}

// The result is a view into gamePath and must not outlive the text behind it.
std::string_view exeNameOf(std::string_view gamePath) {
    return gamePath.substr(platform::afterLastBackslash(gamePath));
}

StateFileReading decodeStateFile(std::string_view bytes) {
    StateFileReading reading;
    // The defaults of a new reading already say TooShort, so nothing needs setting here. Past this
    // check both head bytes and at least one path byte exist.
    if (bytes.size() <= 2) {
        return reading;
    }
    // Goes through unsigned char because plain char may be signed, which would turn a length of
    // 200 into a negative number.
    const auto length = static_cast<unsigned char>(bytes[1]);
    reading.raceNumber = raceNumberFromByte(static_cast<std::uint8_t>(bytes[0]));
    reading.gamePath = storedPath(bytes, length);
    // Kept apart from the status: a file cut inside its path can still be Ok, so callers who need
    // the whole path must test this too.
    reading.pathComplete = bytes.size() >= 2u + length;
    // Comes last because stateStatus reads the race number and path set above.
    reading.status = stateStatus(reading, length);
    return reading;
}

std::string encodeStateFile(std::uint8_t raceNumber, std::string_view gamePath) {
    const std::string_view path = gamePath.substr(0, maxLengthByte);
    std::string bytes;
    bytes += static_cast<char>(raceNumberByte(raceNumber));
    bytes += static_cast<char>(path.size());
    bytes += path;
    return bytes;
}

RaceCount decodeRaceCount(std::string_view firstLine) {
    RaceCount count;
    count.announced = platform::parseDecimal(firstLine);
    // Tested before the race limit, so 256 is NotAByte while 100 to 255 are TooMany; 0 is Ok.
    if (count.announced < 0 || count.announced > 255) {
        count.status = RaceCount::Status::NotAByte;
    } else if (count.announced > calendarRaceLimit) {
        count.status = RaceCount::Status::TooMany;
    }
    return count;
}

RaceLine decodeRaceLine(std::string_view line) {
    RaceLine race;
    race.eventName = std::string(beforePairOfSpaces(fieldAt(line, eventColumn, eventWidth)));
    const std::string_view trackField = fieldAt(line, trackColumn, trackWidth);
    race.trackName = std::string(beforePairOfSpaces(trackField));
    // Needs the raw field as well as the cut name, since the name no longer shows whether a pair
    // of spaces ended it. The numbers below are decoded whatever the status is.
    race.trackStatus = trackStatusOf(trackField, race.trackName);
    race.carCount = int16At(line, carCountColumn);
    race.aiStrength = int16At(line, aiStrengthColumn);
    race.realStrength = int16At(line, realStrengthColumn);
    race.raceTypeA = int32TimesTenAt(line, raceTypeAColumn);
    race.raceTypeB = int32TimesTenAt(line, raceTypeBColumn);
    race.direction = directionOf(line);
    return race;
}

}  // namespace formats
