#pragma once
// The season page: one self-contained HTML document (styles inline, the chart inline SVG,
// nothing fetched) from a season model.
#include <string>

#include "page/season_model.h"

namespace page {

std::string seasonPageHtml(const SeasonModel& model);

}  // namespace page
