#pragma once
// The season page's parts for a league's own rules: the rules in words, and the title
// arithmetic with races left (or the champion at the season's end).
#include <string>

#include "page/season_model.h"

namespace page {

// Empty without korvant.rul.
std::string leagueSectionsHtml(const SeasonModel& model);

}  // namespace page
