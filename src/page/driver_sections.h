#pragma once
// A driver's season on the page: the place in the standings after each replayed race, the
// points and finishing place of each race, as a small table and an SVG sparkline of the place.
#include <cstddef>
#include <string>
#include <vector>

#include "page/season_model.h"

namespace page {

struct DriverRace {
    CalendarRace race;
    int finish = 0;  // 0: not in the race's results
    int points = 0;  // scored in that race
    int placeAfter = 0;
    bool dropped = false;  // under the season's own rules: a result the total does not count
    std::string penalty;   // under the season's own rules: the race's penalties and reasons
};

// The replayed races of the driver of `series` (an index of model.series). The place after a
// race counts those with more points, and those with equal points earlier in the database.
std::vector<DriverRace> driverRaces(const SeasonModel& model, std::size_t series);

// The id of the section of the driver at a place of the standings (0 is the leader).
std::string driverAnchor(std::size_t standingsIndex);

// A section per driver of the standings, in the standings' order.
std::string driverSectionsHtml(const SeasonModel& model);

}  // namespace page
