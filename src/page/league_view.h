#pragma once
// The season page under a league's rules (korvant.rul in the season folder): the standings,
// the chart and each race's points worked out by those rules from the captured results, the
// rules in words, dropped results and penalties, and the title arithmetic with races left.
// Without korvant.rul none of this is used and the page is the DOS rules' one.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/league_rules.h"
#include "scoring/league_standings.h"

namespace page {

struct SeasonModel;

struct LeagueView {
    formats::LeagueRules rules;
    int seasonRaces = 0;
    scoring::LeagueTable table;  // after the last replayed race
    scoring::TitleOutlook outlook;
    std::vector<std::map<std::string, int>> placeAfter;  // per chart race: driver -> place
};

// Reads korvant.rul of the model's folder into `model.league` and applies it to the model
// (standings, chart series, result points). Without korvant.rul nothing changes. Returns the
// lines that say why the rules cannot be used (the file cannot be read, a line is wrong, a
// penalty names a driver not in its race); the model is then left as the DOS rules made it.
std::vector<std::string> applyLeagueRules(std::string_view folder, SeasonModel& model);

// The rules in words, one sentence each.
std::vector<std::string> rulesInWords(const formats::LeagueRules& rules, int seasonRaces);

// What the title arithmetic says about the leader, and the champion's name (empty: none yet).
std::string leaderSentence(const SeasonModel& model);
std::string championOf(const SeasonModel& model);

// The penalties of a driver in a race, in words ("5 points off: Avoidable contact").
std::string penaltyText(const scoring::RaceScore& score);

// The race score of a driver in a race, when the rules scored one.
const scoring::RaceScore* leagueScore(const SeasonModel& model, const std::string& driver,
                                      int race);

}  // namespace page
