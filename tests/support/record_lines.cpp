/*
 * Builds fixed-column text by writing fields over blanks. driverLine and raceLine place their
 * fields through putAt, which widens the line on demand, so a later write wins where two fields
 * overlap. rosterText only joins finished driver lines under generated headers and does not check
 * their columns.
 */
#include "support/record_lines.h"

#include <cstdio>

namespace testing_support {

namespace {

// Columns of a roster driver line.
constexpr std::size_t carColumn = 7;
constexpr std::size_t firstRatingColumn = 16;
// The last rating starts at 16 + 7 * 4 = 44 and takes three characters, so column 47 stays blank
// before the name.
constexpr std::size_t ratingStep = 4;
constexpr std::size_t nameColumn = 48;
constexpr std::size_t nameWidth = 30;

// Columns of a calendar race line.
constexpr std::size_t eventColumn = 4;
constexpr std::size_t trackColumn = 25;
constexpr std::size_t trackWidth = 10;
constexpr std::size_t numbersColumn = 37;

}  // namespace

void putAt(std::string& line, std::size_t column, std::string_view text) {
    // The line only ever grows: three characters put at column 5 of a 4-character line make it 8
    // long, with column 4 blank.
    if (line.size() < column + text.size()) {
        line.resize(column + text.size(), ' ');
    }
    line.replace(column, text.size(), text);
}

std::string driverLine(int car, const std::array<int, 8>& ratings, std::string_view nameField) {
    std::string line(nameColumn, ' ');
    putAt(line, carColumn, std::to_string(car));
    for (std::size_t i = 0; i < ratings.size(); ++i) {
        char rating[16];
        std::snprintf(rating, sizeof rating, "%3d", ratings[i]);
        putAt(line, firstRatingColumn + i * ratingStep, rating);
    }
    std::string name(nameField);
    // resize cuts as well as pads, so the tail starts at column 78 whatever the length of the
    // name.
    name.resize(nameWidth, ' ');
    putAt(line, nameColumn, name);
    return line + " 1 Lola T93 Ford";
}

std::string rosterText(const std::vector<std::string>& driverLines) {
    std::string text;
    for (int i = 1; i <= 9; ++i) {
        text += "Header line " + std::to_string(i) + " of the roster 100 200 300\r\n";
    }
    for (const std::string& line : driverLines) {
        text += line + "\r\n";
    }
    return text;
}

std::string raceLine(const RaceLineFields& fields) {
    std::string line = "  1 ";
    putAt(line, eventColumn, fields.event);
    // Column 24 is blanked after the event is written, so an event of more than 20 characters
    // still leaves a blank before the track.
    putAt(line, eventColumn + 20, " ");
    std::string track = fields.track;
    track.resize(trackWidth, ' ');
    putAt(line, trackColumn, track);
    putAt(line, trackColumn + trackWidth, "  ");
    putAt(line, numbersColumn, fields.numbers);
    return line;
}

std::string lineEndingInTrack(std::string_view trackText) {
    std::string line = "  1 Marlboro 500";
    line.resize(trackColumn, ' ');
    return line + std::string(trackText);
}

}  // namespace testing_support
