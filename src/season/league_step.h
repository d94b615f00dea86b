#pragma once
// The season's own rules (korvant.rul) in the scoring step: the standings report the scoring
// writes is ranked by them, worked out from every scored race's captured results.
#include <optional>
#include <string>

#include "records/context.h"
#include "screen/graphics.h"

namespace korvant {

// The NNstand.stn text under korvant.rul for the race being scored; nothing without
// korvant.rul (the scoring then writes the DOS rules' report). False after the boxes that say
// why the race cannot be scored: korvant.rul cannot be read, lines of it are wrong, an
// earlier race's results are gone, or a penalty names a driver who is not in that race.
bool leagueStandingsStep(screen::Graphics& gfx, const Context& ctx,
                         std::optional<std::string>& report);

}  // namespace korvant
