#pragma once
// The points race as an inline SVG chart: one line per driver from the season's start to the
// last replayed race, each point with a hover text (driver, race, points). The leaders and the
// player are drawn in colours told apart with colour-vision deficiency too (the player's line
// also thicker) and labelled at the end of their lines in the line's colour; a label moved off
// its line's end to keep clear of the others is joined to that end by a leader.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "page/season_model.h"

namespace page {

constexpr std::size_t labelledLeaders = 5;
constexpr double labelSpacing = 15;  // the least distance between two labels' middles

// The drivers the chart labels: the indexes of `series` with the most points after the last
// race, at most labelledLeaders, most points first (equal points in series order).
std::vector<std::size_t> chartLeaders(const std::vector<PointsSeries>& series);

// Where the labels go: for line ends at heights `wanted` (any order), heights for their labels
// that keep the ends' order, lie at least labelSpacing apart and within [lowest, highest],
// each as near its end as that allows (labels that crowd move apart about their middle).
// `highest - lowest` must leave room for them all.
std::vector<double> placeLabels(const std::vector<double>& wanted, double lowest, double highest);

// The SVG element (id "points-chart"). `races` are the replayed races, one per entry of each
// series' pointsAfter; the axis names their tracks.
std::string pointsChartSvg(const std::vector<CalendarRace>& races,
                           const std::vector<PointsSeries>& series, std::string_view playerName);

// A sparkline of a driver's place after each race (first at the top, `drivers` at the
// bottom); `label` (HTML text) names the driver for readers that do not see it.
std::string placesSparklineSvg(const std::vector<int>& places, int drivers,
                               const std::string& label);

}  // namespace page
