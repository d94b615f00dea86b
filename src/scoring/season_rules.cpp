#include "scoring/season_rules.h"

#include <algorithm>
#include <array>

#include "formats/fields.h"
#include "platform/text.h"
#include "scoring/driver_table.h"
#include "scoring/report_text.h"

namespace scoring {
namespace {

// Points by the index of the result line.
constexpr std::array<int, 12> pointsTable = {20, 16, 14, 12, 10, 8, 6, 5, 4, 3, 2, 1};

// Result line columns.
constexpr std::size_t finishColumn = 1;
constexpr std::size_t startColumn = 9;
constexpr std::size_t resultNameColumn = 20;
constexpr std::size_t lapsCompletedColumn = 54;
constexpr std::size_t lapsLedColumn = 60;

// Database line columns.
constexpr std::size_t pointsColumn = 0;
constexpr std::size_t carColumn = 5;
constexpr std::size_t nameColumn = 8;
constexpr std::size_t nameKeyWidth = 25;  // the name as the second pass compares it
constexpr std::size_t dbLapsCompletedColumn = 34;
constexpr std::size_t dbLapsLedColumn = 40;
constexpr std::size_t startsColumn = 46;
constexpr std::size_t winsColumn = 49;
constexpr std::size_t polesColumn = 52;
constexpr std::size_t top5Column = 55;
constexpr std::size_t top10Column = 58;
constexpr std::size_t bestColumn = 61;
constexpr std::size_t worstColumn = 64;

std::int16_t shortAt(std::string_view line, std::size_t column) {
    return static_cast<std::int16_t>(platform::parseDecimalAt(line, column));
}

std::int16_t sum(std::int16_t a, std::int16_t b) {
    return static_cast<std::int16_t>(a + b);
}

// A name field: at most 29 characters from its column, cut at the first pair of spaces.
std::string nameAt(std::string_view line, std::size_t column) {
    return std::string(
        formats::beforePairOfSpaces(formats::fieldAt(line, column, korvant::nameLimit)));
}

korvant::DriverRecord recordFromResultLine(std::string_view line, std::size_t k) {
    korvant::DriverRecord record;
    record.finishPos = shortAt(line, finishColumn);
    if (record.finishPos == 1) {
        record.wins = 1;
    }
    record.carNumber = shortAt(line, line.find('#') + 1);
    record.name = nameAt(line, resultNameColumn);
    record.points = static_cast<std::int16_t>(pointsForIndex(k));
    record.lled = shortAt(line, lapsLedColumn);
    record.lcompl = shortAt(line, lapsCompletedColumn);
    if (shortAt(line, startColumn) == 1) {
        record.poles = 1;
        record.points = sum(record.points, 1);
    }
    record.starts = 1;
    record.top5 = record.finishPos >= 1 && record.finishPos <= 5 ? 1 : 0;
    record.top10 = record.finishPos >= 1 && record.finishPos <= 10 ? 1 : 0;
    record.best = record.finishPos;
    record.worst = record.finishPos;
    return record;
}

// One point for the most laps led, to every driver who shares it (the table is sorted by
// laps led).
void giveLapsLedBonus(korvant::DriverTable& table) {
    if (table.empty()) {
        return;
    }
    const std::int16_t most = table[0].lled;
    table[0].points = sum(table[0].points, 1);
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i].lled == most) {
            table[i].points = sum(table[i].points, 1);
        }
    }
}

// The record a database line belongs to in the first pass: the first whose name occurs in it.
const korvant::DriverRecord* firstNamedIn(std::string_view line, const korvant::DriverTable& race) {
    for (const korvant::DriverRecord& record : race) {
        if (contains(line, record.name)) {
            return &record;
        }
    }
    return nullptr;
}

// Adds a database line's season to a race record.
void addSeason(korvant::DriverRecord& record, const korvant::DriverRecord& season) {
    record.points = sum(record.points, season.points);
    record.lcompl = sum(record.lcompl, season.lcompl);
    record.lled = sum(record.lled, season.lled);
    record.starts = sum(record.starts, season.starts);
    record.wins = sum(record.wins, season.wins);
    record.poles = sum(record.poles, season.poles);
    record.top5 = sum(record.top5, season.top5);
    record.top10 = sum(record.top10, season.top10);
    record.best = std::min(record.best, season.best);
    record.worst = std::max(record.worst, season.worst);
}

// The second pass: a driver is in the database when the name text of one of its lines (25
// characters from column 8, cut at a pair of spaces) occurs in the driver's name. A line
// whose name text is empty names no driver.
bool inDatabase(const korvant::DriverRecord& record, const std::vector<std::string>& oldLines) {
    return std::any_of(oldLines.begin(), oldLines.end(), [&](const std::string& line) {
        const std::string_view key =
            formats::beforePairOfSpaces(formats::fieldAt(line, nameColumn, nameKeyWidth));
        return !key.empty() && contains(record.name, key);
    });
}

}  // namespace

bool isResultLine(std::string_view line) {
    const std::size_t hash = line.find('#');
    return hash != std::string_view::npos && (hash + 1 >= line.size() || line[hash + 1] != ' ');
}

int pointsForIndex(std::size_t k) {
    return k < pointsTable.size() ? pointsTable[k] : 0;
}

korvant::DriverTable scoreResultLines(const std::vector<std::string>& lines) {
    korvant::DriverTable table;
    for (const std::string& line : lines) {
        if (isResultLine(line)) {
            table.push_back(recordFromResultLine(line, table.size()));
        }
    }
    sortByLapsLed(table, 0, table.size());
    giveLapsLedBonus(table);
    sortByPoints(table, 0, table.size());
    return table;
}

std::string databaseLine(const korvant::DriverRecord& r) {
    return formatted("%-4d %-2d %-25s %-5d %-5d %-2d %-2d %-2d %-2d %-2d %-2d %-2d\n", r.points,
                     r.carNumber, r.name.c_str(), r.lcompl, r.lled, r.starts, r.wins, r.poles,
                     r.top5, r.top10, r.best, r.worst);
}

korvant::DriverRecord parseDatabaseLine(std::string_view line) {
    korvant::DriverRecord record;
    record.points = shortAt(line, pointsColumn);
    record.carNumber = shortAt(line, carColumn);
    record.name = nameAt(line, nameColumn);
    record.lcompl = shortAt(line, dbLapsCompletedColumn);
    record.lled = shortAt(line, dbLapsLedColumn);
    record.starts = shortAt(line, startsColumn);
    record.wins = shortAt(line, winsColumn);
    record.poles = shortAt(line, polesColumn);
    record.top5 = shortAt(line, top5Column);
    record.top10 = shortAt(line, top10Column);
    record.best = shortAt(line, bestColumn);
    record.worst = shortAt(line, worstColumn);
    return record;
}

std::vector<std::string> mergeDatabase(const std::vector<std::string>& oldLines,
                                       const korvant::DriverTable& race) {
    korvant::DriverTable records = race;
    std::vector<std::string> merged;
    for (const std::string& line : oldLines) {
        const korvant::DriverRecord* named = firstNamedIn(line, race);
        if (named == nullptr) {
            merged.push_back(line);
            continue;
        }
        korvant::DriverRecord& record = records[static_cast<std::size_t>(named - race.data())];
        addSeason(record, parseDatabaseLine(line));
        merged.push_back(databaseLine(record));
    }
    // A last line without its line feed gets one, so that a newcomer starts a line of its own.
    if (!merged.empty() && !merged.back().empty() && merged.back().back() != '\n') {
        merged.back() += '\n';
    }
    // A newcomer is written as the first pass left its record.
    for (const korvant::DriverRecord& record : records) {
        if (!inDatabase(record, oldLines)) {
            merged.push_back(databaseLine(record));
        }
    }
    return merged;
}

std::string standingsReportText(const korvant::SeasonState& state,
                                const korvant::DriverTable& table) {
    std::string text = formatted(
        "\t\tSeason standings after Race No %s\n\t\t\tat '%s' ('%s' track)\n\n",
        state.raceTag.c_str(), state.race.eventName.c_str(), state.race.trackName.c_str());
    text +=
        "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 "
        "best worst\n" +
        std::string(96, '=') + "\n";
    for (std::size_t k = 0; k < table.size(); ++k) {
        const korvant::DriverRecord& r = table[k];
        text += formatted(
            "%2d   %2d    %-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d\n",
            static_cast<int>(k + 1), r.carNumber, r.name.c_str(), r.points, r.starts, r.wins,
            r.poles, r.lcompl, r.lled, r.top5, r.top10, r.best, r.worst);
    }
    return text;
}

}  // namespace scoring
