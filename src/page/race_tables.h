#pragma once
// The tables of one race as the season page shows them: the grid from the qualifying report
// NNqual_r.stn and the results from the captured NNrace.stn, each row with the points the
// scoring gives it.
#include <optional>
#include <string>
#include <vector>

#include "records/drivers.h"

namespace page {

struct GridRow {
    int position = 0;
    std::string name;
    std::string speed;  // as the report prints it; empty in time mode
    std::string time;   // seconds with three decimals, as printed
};

struct Grid {
    bool speedMode = true;
    std::vector<GridRow> rows;
};

// The grid of a qualifying report's lines; nothing when the lines are not such a report (no
// title line, no column header, or a grid line without position, name or time).
std::optional<Grid> parseGrid(const std::vector<std::string>& lines);

struct ResultRow {
    int finishPos = 0;
    int carNumber = 0;
    int startPos = 0;
    std::string name;
    int lapsCompleted = 0;
    int lapsLed = 0;
    int points = 0;  // points of the race, bonuses included
};

// The result lines of a captured race in file order, each with the points of the scoring's
// table `scored` (the same race scored by scoreResultLines). Nothing when there is no result
// line.
std::optional<std::vector<ResultRow>> parseResults(const std::vector<std::string>& lines,
                                                   const korvant::DriverTable& scored);

}  // namespace page
