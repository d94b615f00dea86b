#pragma once
// The season page: one self-contained HTML document (styles inline, the chart inline SVG,
// nothing fetched) from a season model.
#include <string>
#include <string_view>

#include "page/season_model.h"

namespace page {

// `indexLink`, when given, is the address of the page of all seasons, linked at the top.
std::string seasonPageHtml(const SeasonModel& model, std::string_view indexLink = {});

}  // namespace page
