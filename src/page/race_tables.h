#pragma once
// The tables of one race as the season page shows them: the grid of the qualifying report
// NNqual_r.stn and the results of the captured NNrace.stn, each result row with the points
// the scoring gave the record that came from its line.
#include <optional>
#include <string>
#include <vector>

#include "formats/result_files.h"
#include "scoring/season_rules.h"

namespace page {

using GridRow = formats::GridReportRow;
using Grid = formats::GridReport;

struct ResultRow {
    int finishPos = 0;
    int carNumber = 0;
    int startPos = 0;
    std::string name;
    int lapsCompleted = 0;
    int lapsLed = 0;
    int points = 0;  // points of the race, bonuses included
};

// The result lines of a captured race in file order, each with the points of the record the
// scoring made of it (`scored`: the same lines scored by scoreRaceLines). Nothing when there
// is no result line.
std::optional<std::vector<ResultRow>> parseResults(const std::vector<std::string>& lines,
                                                   const scoring::ScoredRace& scored);

}  // namespace page
