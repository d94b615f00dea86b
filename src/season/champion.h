#pragma once
// The end of a season: the champion and the player's final place, read from the standings
// report of the season's last race (which ranks by the season's rules), and the box that
// names them after the last scoring and at a start after the season.
#include <optional>
#include <string>
#include <vector>

#include "records/context.h"
#include "screen/graphics.h"

namespace korvant {

struct SeasonOutcome {
    std::string champion;
    int championPoints = 0;
    int playerPlace = 0;  // 0: the player is not in the standings
    int playerPoints = 0;
};

// The outcome from the lines of a standings report; nothing when it lists no driver.
std::optional<SeasonOutcome> seasonOutcome(const std::vector<std::string>& standingsLines,
                                           const std::string& playerName);

// Shows the box naming the champion of the season whose last race is the calendar's last,
// when that race's standings report is there; `playerName` marks the player's place (read
// from the car set's roster when empty).
void showSeasonChampion(screen::Graphics& gfx, const Context& ctx, std::string playerName);

}  // namespace korvant
