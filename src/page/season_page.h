#pragma once
// The season page: one self-contained HTML document (styles inline, the chart inline SVG,
// nothing fetched) from a season model.
#include <string>
#include <string_view>
#include <vector>

#include "page/season_model.h"

namespace page {

// One season of the index of all seasons.
struct SeasonLink {
    std::string href;  // the season's page, relative to the index
    SeasonModel model;
};

// The index of the seasons of a season folder, earliest first: each season's name linked to
// its page, the races scored, its champion and the player's final place.
std::string seasonIndexHtml(const std::vector<SeasonLink>& seasons);

// `indexLink`, when given, is the address of the page of all seasons, linked at the top.
std::string seasonPageHtml(const SeasonModel& model, std::string_view indexLink = {});

}  // namespace page
