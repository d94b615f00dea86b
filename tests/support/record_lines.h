#pragma once
// Lines of the files the programs read, each field written at its literal column: roster
// driver lines and rosters, and calendar race lines.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Writes text into a line at a column, widening the line with spaces as needed.
void putAt(std::string& line, std::size_t column, std::string_view text);

// A roster driver line: the car number left-aligned at 7, the eight ratings right-aligned in
// three characters at 16, 20, ..., 44, the 30-character name field at 48 and a tail of other
// columns after it.
std::string driverLine(int car, const std::array<int, 8>& ratings, std::string_view nameField);
// A roster of nine header lines and the given driver lines, CR LF line ends.
std::string rosterText(const std::vector<std::string>& driverLines);

// Text of a calendar race line: the event at 4, the track padded to ten characters at 25, the
// numbers from 37, blanks in between.
struct RaceLineFields {
    std::string event = "Marlboro 500";
    std::string track = "michigan";
    std::string numbers = "28    50     60     1    2   NW";  // from column 37 on
};
std::string raceLine(const RaceLineFields& fields);
// The same with the track field written as given (no padding), the line ending after it.
std::string lineEndingInTrack(std::string_view trackText);

}  // namespace testing_support
