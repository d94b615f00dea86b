#include "page/race_tables.h"

#include <sstream>

#include "formats/fields.h"
#include "platform/text.h"
#include "records/season.h"
#include "scoring/season_rules.h"

namespace page {
namespace {

constexpr std::string_view gridTitle = "Qualifying order in Race No ";
constexpr std::string_view gridHeader = "Pos.";
constexpr std::size_t gridNameColumn = 7;
constexpr std::size_t gridNameWidth = 25;

constexpr std::size_t finishColumn = 1;
constexpr std::size_t startColumn = 9;
constexpr std::size_t resultNameColumn = 20;
constexpr std::size_t lapsCompletedColumn = 54;
constexpr std::size_t lapsLedColumn = 60;

int intAt(std::string_view line, std::size_t column) {
    return static_cast<std::int16_t>(platform::parseDecimalAt(line, column));
}

std::string nameAt(std::string_view line, std::size_t column) {
    return std::string(
        formats::beforePairOfSpaces(formats::fieldAt(line, column, korvant::nameLimit)));
}

std::vector<std::string> words(std::string_view text) {
    std::istringstream stream{std::string(text)};
    std::vector<std::string> found;
    for (std::string word; stream >> word;) {
        found.push_back(word);
    }
    return found;
}

std::optional<GridRow> gridRow(std::string_view line, bool speedMode) {
    GridRow row;
    row.position = static_cast<int>(platform::parseDecimal(line));
    row.name = nameAt(line, gridNameColumn);
    const std::size_t valuesColumn = gridNameColumn + std::max(gridNameWidth, row.name.size());
    const std::vector<std::string> values =
        words(valuesColumn < line.size() ? line.substr(valuesColumn) : std::string_view());
    if (row.position < 1 || row.name.empty() || values.size() != (speedMode ? 2u : 1u)) {
        return std::nullopt;
    }
    if (speedMode) {
        row.speed = values[0];
    }
    row.time = values.back();
    return row;
}

bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The record of `scored` a result line belongs to: the first not yet taken with the line's
// name, car, finishing position and laps.
const korvant::DriverRecord* scoredRecordOf(const ResultRow& row,
                                            const korvant::DriverTable& scored,
                                            std::vector<bool>& taken) {
    for (std::size_t i = 0; i < scored.size(); ++i) {
        const korvant::DriverRecord& r = scored[i];
        if (!taken[i] && r.name == row.name && r.carNumber == row.carNumber &&
            r.finishPos == row.finishPos && r.lcompl == row.lapsCompleted &&
            r.lled == row.lapsLed) {
            taken[i] = true;
            return &r;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<Grid> parseGrid(const std::vector<std::string>& lines) {
    // Title, empty line, column header, rule, then the grid.
    if (lines.size() < 4 || lines[0].find(gridTitle) == std::string::npos ||
        lines[2].rfind(gridHeader, 0) != 0) {
        return std::nullopt;
    }
    Grid grid;
    grid.speedMode = lines[2].find("qual_speed") != std::string::npos;
    for (std::size_t i = 4; i < lines.size(); ++i) {
        if (isBlankLine(lines[i])) {
            continue;
        }
        std::optional<GridRow> row = gridRow(lines[i], grid.speedMode);
        if (!row) {
            return std::nullopt;
        }
        grid.rows.push_back(std::move(*row));
    }
    if (grid.rows.empty()) {
        return std::nullopt;
    }
    return grid;
}

std::optional<std::vector<ResultRow>> parseResults(const std::vector<std::string>& lines,
                                                   const korvant::DriverTable& scored) {
    std::vector<ResultRow> rows;
    std::vector<bool> taken(scored.size(), false);
    for (const std::string& line : lines) {
        if (!scoring::isResultLine(line)) {
            continue;
        }
        ResultRow row;
        row.finishPos = intAt(line, finishColumn);
        row.carNumber = intAt(line, line.find('#') + 1);
        row.startPos = intAt(line, startColumn);
        row.name = nameAt(line, resultNameColumn);
        row.lapsCompleted = intAt(line, lapsCompletedColumn);
        row.lapsLed = intAt(line, lapsLedColumn);
        if (const korvant::DriverRecord* record = scoredRecordOf(row, scored, taken)) {
            row.points = record->points;
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows;
}

}  // namespace page
