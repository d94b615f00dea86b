/*
 * Joins the printed result lines of a captured race with the points the scoring gave them,
 * matching the two by line index, so `lines` must be the very text that was scored.
 */
#include "page/race_tables.h"

namespace page {

std::optional<std::vector<ResultRow>> parseResults(const std::vector<std::string>& lines,
                                                   const scoring::ScoredRace& scored) {
    // Record i belongs to line lineOf[i]: with lineOf[0] = 7, pointsOfLine[7] gets the first
    // record's points. A result line without a record keeps 0.
    std::vector<int> pointsOfLine(lines.size(), 0);
    for (std::size_t i = 0; i < scored.table.size() && i < scored.lineOf.size(); ++i) {
        if (scored.lineOf[i] < lines.size()) {
            pointsOfLine[scored.lineOf[i]] = scored.table[i].points;
        }
    }
    std::vector<ResultRow> rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!formats::isResultLine(lines[i])) {
            continue;
        }
        const formats::ResultLine fields = formats::parseResultLine(lines[i]);
        ResultRow row;
        row.finishPos = fields.finishPos;
        row.carNumber = fields.carNumber;
        row.startPos = fields.startPos;
        row.name = fields.name;
        row.lapsCompleted = fields.lapsCompleted;
        row.lapsLed = fields.lapsLed;
        row.points = pointsOfLine[i];
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows;
}

}  // namespace page
