#pragma once
// The points race as an inline SVG chart: one line per driver from the season's start to the
// last replayed race, the leaders and the player drawn in colour and labelled at the end of
// their lines, everybody else in grey.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "page/season_model.h"

namespace page {

constexpr std::size_t labelledLeaders = 5;

// The drivers the chart labels: the indexes of `series` with the most points after the last
// race, at most labelledLeaders, most points first (equal points in series order).
std::vector<std::size_t> chartLeaders(const std::vector<PointsSeries>& series);

// The SVG element (id "points-chart"). `raceLabels` names the replayed races, one each.
std::string pointsChartSvg(const std::vector<std::string>& raceLabels,
                           const std::vector<PointsSeries>& series, std::string_view playerName);

}  // namespace page
