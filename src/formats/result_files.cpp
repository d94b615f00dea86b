/*
 * Reads and writes the fixed-column text of race results, the season database, the qualifying
 * report and the standings. Parsers take numbers and names from column constants, and the printf
 * widths of the writers must land on those same columns for a line to survive a round trip. Names
 * end at a pair of spaces or at a length limit, so the padding between columns is part of the
 * format. parseGridReport accepts a report whole or not at all, while the line parsers check
 * nothing themselves.
 */
#include "formats/result_files.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "formats/fields.h"
#include "platform/text.h"

namespace formats {
namespace {

constexpr std::size_t nameLimit = 29;  // characters of a driver name

// Result line columns.
constexpr std::size_t finishColumn = 1;
// Used for writing; when reading, the car number is found by its '#'.
constexpr std::size_t carMarkColumn = 5;
constexpr std::size_t startColumn = 9;
constexpr std::size_t resultNameColumn = 20;
constexpr std::size_t lapsCompletedColumn = 54;
constexpr std::size_t lapsLedColumn = 60;

// Database line columns.
constexpr std::size_t pointsColumn = 0;
constexpr std::size_t carColumn = 5;
constexpr std::size_t nameColumn = 8;
// The width that databaseLineText pads a name to, four characters less than a name may have when
// read.
constexpr std::size_t nameKeyWidth = 25;
constexpr std::size_t dbLapsCompletedColumn = 34;
constexpr std::size_t dbLapsLedColumn = 40;
constexpr std::size_t startsColumn = 46;
constexpr std::size_t winsColumn = 49;
constexpr std::size_t polesColumn = 52;
constexpr std::size_t top5Column = 55;
constexpr std::size_t top10Column = 58;
constexpr std::size_t bestColumn = 61;
constexpr std::size_t worstColumn = 64;

// Qualifying report layout.
constexpr std::string_view gridTitle = "Qualifying order in Race No ";
constexpr std::string_view gridHeaderStart = "Pos.";
constexpr std::string_view speedColumnName = "qual_speed";
// Follows from the row format of gridReportText: two characters of position and five spaces.
constexpr std::size_t gridNameColumn = 7;
constexpr std::size_t gridNameWidth = 25;
constexpr std::size_t gridFirstRowLine = 4;  // title, empty line, column header, rule
// The rules are written at these lengths, but parseGridReport skips that line without looking at
// it.
constexpr std::size_t speedRuleLength = 69;
constexpr std::size_t timeRuleLength = 53;
constexpr std::size_t standingsRuleLength = 96;

// One line formatted as the C library's printf does (at most 255 characters).
template <typename... Values>
std::string formatted(const char* format, Values... values) {
    // A longer result is cut to fit, never written past the buffer. The values go through C
    // varargs, so a std::string must be passed as its c_str().
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Narrowed to 16 bits, so a number outside -32768 to 32767 does not keep its value.
std::int16_t shortAt(std::string_view line, std::size_t column) {
    return static_cast<std::int16_t>(platform::parseDecimalAt(line, column));
}

// A name field: at most 29 characters from its column, cut at the first pair of spaces.
std::string nameAt(std::string_view line, std::size_t column) {
    return std::string(beforePairOfSpaces(fieldAt(line, column, nameLimit)));
}

void putAt(std::string& line, std::size_t column, std::string_view text) {
    // Grows the line with spaces when needed and overwrites what is already there; the line never
    // gets shorter.
    if (line.size() < column + text.size()) {
        line.resize(column + text.size(), ' ');
    }
    line.replace(column, text.size(), text);
}

std::vector<std::string> words(std::string_view text) {
    std::istringstream stream{std::string(text)};
    std::vector<std::string> found;
    // Splits at whitespace including line ends, so a trailing CR LF adds no word.
    for (std::string word; stream >> word;) {
        found.push_back(word);
    }
    return found;
}

bool isBlankLine(std::string_view line) {
    return withoutLineEnd(line).find_first_not_of(" \t") == std::string_view::npos;
}

// A grid line: the position, the name in its 25-character field (a longer name pushes the
// values right), then one value (time mode) or two (speed mode).
std::optional<GridReportRow> gridRow(std::string_view line, bool speedMode) {
    GridReportRow row;
    row.position = static_cast<int>(platform::parseDecimal(line));
    row.name = nameAt(line, gridNameColumn);
    // A name of up to 25 characters puts the values from column 32 on; one of 28 moves the start
    // to 35, so that its tail is not taken for a value.
    const std::size_t valuesColumn = gridNameColumn + std::max(gridNameWidth, row.name.size());
    const std::vector<std::string> values =
        words(valuesColumn < line.size() ? line.substr(valuesColumn) : std::string_view());
    // The number of values must fit the mode exactly, which also refuses a row printed in the
    // other mode.
    if (row.position < 1 || row.name.empty() || values.size() != (speedMode ? 2u : 1u)) {
        return std::nullopt;
    }
    if (speedMode) {
        row.speed = values[0];
    }
    // The time is the last value in both modes.
    row.time = values.back();
    return row;
}

}  // namespace

bool isResultLine(std::string_view line) {
    const std::size_t hash = line.find('#');
    // A '#' that ends the line counts as a result line as well.
    return hash != std::string_view::npos && (hash + 1 >= line.size() || line[hash + 1] != ' ');
}

ResultLine parseResultLine(std::string_view line) {
    ResultLine fields;
    fields.finishPos = shortAt(line, finishColumn);
    // Expects a line that isResultLine accepts. Without a '#', npos + 1 wraps to 0 and the number
    // would be read from the start of the line.
    fields.carNumber = shortAt(line, line.find('#') + 1);
    fields.startPos = shortAt(line, startColumn);
    fields.name = nameAt(line, resultNameColumn);
    fields.lapsCompleted = shortAt(line, lapsCompletedColumn);
    fields.lapsLed = shortAt(line, lapsLedColumn);
    return fields;
}

std::string resultLineText(const ResultLine& fields) {
    std::string line;
    // Fields go in from left to right, and a later one overwrites an earlier one that runs into
    // its column. A car number therefore has room for three digits between columns 5 and 9, and a
    // name for 34 characters between 20 and 54.
    putAt(line, finishColumn, formatted("%2d", fields.finishPos));
    putAt(line, carMarkColumn, formatted("#%d", fields.carNumber));
    putAt(line, startColumn, formatted("%2d", fields.startPos));
    putAt(line, resultNameColumn, fields.name);
    putAt(line, lapsCompletedColumn, formatted("%3d", fields.lapsCompleted));
    putAt(line, lapsLedColumn, formatted("%3d", fields.lapsLed));
    return line;
}

std::string raceCaptureHeader(const RaceTitle& title) {
    return "\t\t\tRace results:\r\n\t\tRace No " + title.raceTag + " at '" + title.eventName +
           "' ('" + title.trackName + "' track)\n\r";
}

std::string databaseLineText(const DatabaseLine& r) {
    // The widths produce the database columns: 4 and a space lead to 5, 2 and a space to 8, 25 and
    // a space to 34, and so on to 64. They hold as long as each value fits its width; change a
    // width and its constants together.
    return formatted("%-4d %-2d %-25s %-5d %-5d %-2d %-2d %-2d %-2d %-2d %-2d %-2d\n", r.points,
                     r.carNumber, r.name.c_str(), r.lcompl, r.lled, r.starts, r.wins, r.poles,
                     r.top5, r.top10, r.best, r.worst);
}

DatabaseLine parseDatabaseLine(std::string_view line) {
    DatabaseLine entry;
    entry.points = shortAt(line, pointsColumn);
    entry.carNumber = shortAt(line, carColumn);
    // A name of up to 24 characters is followed by at least two spaces, and the cut there keeps
    // the laps column out of it.
    entry.name = nameAt(line, nameColumn);
    entry.lcompl = shortAt(line, dbLapsCompletedColumn);
    entry.lled = shortAt(line, dbLapsLedColumn);
    entry.starts = shortAt(line, startsColumn);
    entry.wins = shortAt(line, winsColumn);
    entry.poles = shortAt(line, polesColumn);
    entry.top5 = shortAt(line, top5Column);
    entry.top10 = shortAt(line, top10Column);
    entry.best = shortAt(line, bestColumn);
    entry.worst = shortAt(line, worstColumn);
    return entry;
}

std::string_view databaseNameKey(std::string_view line) {
    // A view into the line, which must outlive it. Names that agree in their first 25 characters
    // give the same key.
    return beforePairOfSpaces(fieldAt(line, nameColumn, nameKeyWidth));
}

std::string gridReportText(std::string_view raceTag, std::string_view trackName, bool speedMode,
                           const std::vector<GridEntry>& grid) {
    // The views need not end in a null character, so they are copied into strings before printf
    // reads them.
    std::string text = formatted("\t\tQualifying order in Race No %s at %s track\n\n",
                                 std::string(raceTag).c_str(), std::string(trackName).c_str());
    if (speedMode) {
        text += "Pos.  Driver                                qual_speed    qual_time\n" +
                std::string(speedRuleLength, '-') + "\n";
    } else {
        text += "Pos.  Driver                                qual_time\n" +
                std::string(timeRuleLength, '-') + "\n";
    }
    for (std::size_t k = 0; k < grid.size(); ++k) {
        const GridEntry& entry = grid[k];
        // Printed as plain seconds without minutes: 83456 becomes 83.456. The step through single
        // precision can affect the last decimal of very large times.
        const double seconds = static_cast<float>(entry.time / 1000.0);
        text +=
            formatted("%-2d     %-25s              ", static_cast<int>(k + 1), entry.name.c_str());
        if (speedMode) {
            const double speed = entry.speed;
            // The width 3 never pads a number with three decimals, so the space is added by hand:
            // " 98.500" and "198.500" take the same seven characters.
            text += formatted(speed >= 100.0 ? "%3.3f" : " %3.3f", speed);
            text += formatted("       %3.3f\n", seconds);
        } else {
            text += formatted(" %3.3f\n", seconds);
        }
    }
    return text;
}

std::optional<GridReport> parseGridReport(const std::vector<std::string>& lines) {
    if (lines.size() < gridFirstRowLine || lines[0].find(gridTitle) == std::string::npos ||
        lines[2].rfind(gridHeaderStart, 0) != 0) {
        return std::nullopt;
    }
    GridReport report;
    // The mode is not stored as such; the speed column in the header reveals it, and the rows are
    // then held to it.
    report.speedMode = lines[2].find(speedColumnName) != std::string::npos;
    for (std::size_t i = gridFirstRowLine; i < lines.size(); ++i) {
        if (isBlankLine(lines[i])) {
            continue;
        }
        std::optional<GridReportRow> row = gridRow(lines[i], report.speedMode);
        // One unreadable row discards the whole report, so a caller never gets a grid with gaps.
        if (!row) {
            return std::nullopt;
        }
        report.rows.push_back(std::move(*row));
    }
    if (report.rows.empty()) {
        return std::nullopt;
    }
    return report;
}

std::string standingsReportText(const RaceTitle& title, const std::vector<DatabaseLine>& table) {
    // Two title lines, an empty line, the column header and its rule make the five lines of
    // standingsTitleLines, which must follow a change here.
    std::string text =
        formatted("\t\tSeason standings after Race No %s\n\t\t\tat '%s' ('%s' track)\n\n",
                  title.raceTag.c_str(), title.eventName.c_str(), title.trackName.c_str());
    text +=
        std::string(standingsColumnHeader) + "\n" + std::string(standingsRuleLength, '=') + "\n";
    for (std::size_t k = 0; k < table.size(); ++k) {
        const DatabaseLine& r = table[k];
        text += formatted(
            "%2d   %2d    %-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d\n",
            static_cast<int>(k + 1), r.carNumber, r.name.c_str(), r.points, r.starts, r.wins,
            r.poles, r.lcompl, r.lled, r.top5, r.top10, r.best, r.worst);
    }
    return text;
}

}  // namespace formats
