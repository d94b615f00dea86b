/*
 * Works out a season's standings, chart and race points by a league's own rules, puts them into
 * the page's model, and words the rules and the title race. applyLeagueRules reads the rules,
 * scores the replayed races and changes the model only once no problem has turned up. championOf,
 * leaderSentence and leagueScore then read model.league, and give an empty text or null while it
 * is not set. All sentences are plain text, so whoever writes them into HTML must escape them.
 */
#include "page/league_view.h"

#include <algorithm>

#include "page/season_model.h"
#include "platform/file_status.h"
#include "scoring/league_files.h"

namespace page {
namespace {

// Only a count of 1 takes the singular; 0 takes the plural, as in "0 points".
std::string plural(int count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string listed(const std::vector<int>& values) {
    std::string text;
    for (std::size_t k = 0; k < values.size(); ++k) {
        text += (k == 0 ? "" : ", ") + std::to_string(values[k]);
    }
    return text;
}

// The two phrases fit different sentences: for leading a lap, 0 points give "No bonus for leading
// a lap." and 1 point gives "1 bonus point to each driver who led a lap."
std::string bonusSentence(int points, const std::string& toWhom, const std::string& forWhat) {
    return points == 0 ? "No bonus for " + forWhat + "."
                       : plural(points, "bonus point", "bonus points") + " " + toWhom + ".";
}

std::string countSentence(const formats::LeagueRules& rules, int seasonRaces) {
    // countBest is looked at first, so dropWorst goes unmentioned when both are set.
    if (rules.countBest > 0) {
        return "The best " + plural(rules.countBest, "result", "results") +
               " of each driver count.";
    }
    if (rules.dropWorst > 0) {
        // The number of counting results is worked out from the whole season's races, not from
        // those run so far.
        return "The worst " + plural(rules.dropWorst, "result is", "results are") +
               " dropped: the best " + std::to_string(formats::countedResults(rules, seasonRaces)) +
               " of the season's " + std::to_string(seasonRaces) + " races count.";
    }
    return "Every result counts.";
}

std::string tieBreakSentence(const formats::LeagueRules& rules) {
    std::vector<std::string> steps;
    for (const formats::TieBreak t : rules.tieBreaks) {
        steps.push_back(t == formats::TieBreak::Countback
                            ? "more wins, then more second places, and so on (countback)"
                        : t == formats::TieBreak::BestFinish ? "the better best finish"
                                                             : "the order of the season database");
    }
    // With Countback alone the steps become countback, then the database order; a list that
    // already names Database does not get it twice.
    if (std::find(rules.tieBreaks.begin(), rules.tieBreaks.end(), formats::TieBreak::Database) ==
        rules.tieBreaks.end()) {
        steps.push_back("the order of the season database");
    }
    std::string text = "Equal points are decided by ";
    for (std::size_t k = 0; k < steps.size(); ++k) {
        text += (k == 0 ? "" : "; then ") + steps[k];
    }
    return text + ".";
}

std::string penaltySentence(const formats::Penalty& p) {
    return "Penalty, race " + std::to_string(p.race) + ", " + p.driver + ": " +
           (p.kind == formats::PenaltyKind::Points
                ? plural(p.amount, "point", "points") + " off the season's total"
                : plural(p.amount, "place", "places") + " back in the race's finishing order") +
           " (" + p.reason + ").";
}

// The replayed races' result lines as the rules take them.
std::vector<scoring::RaceLines> replayedRaces(const SeasonModel& model) {
    std::vector<scoring::RaceLines> races;
    for (const RaceSection& section : model.races) {
        // Sections without result rows are left out, so a position in this list can differ from
        // the race's number, which therefore travels with the lines.
        if (!section.results.empty()) {
            races.push_back({section.race.number, section.resultLines});
        }
    }
    return races;
}

// The chart's series (in the database's order) and the places after each race, by the rules.
void chartByRules(SeasonModel& model, LeagueView& league,
                  const std::vector<scoring::RaceLines>& races) {
    // Sorted as a copy, because league.table.standings must keep its order by place.
    std::vector<scoring::LeagueStanding> order = league.table.standings;
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.databaseOrder < b.databaseOrder;
    });
    model.series.clear();
    for (const scoring::LeagueStanding& s : order) {
        model.series.push_back({s.record.name, {}});
    }
    league.placeAfter.clear();
    for (std::size_t k = 0; k < races.size(); ++k) {
        // Each table is worked out afresh from the first k + 1 races, since a total with dropped
        // results is no running sum. With k = 1, held has races[0] and races[1].
        const std::vector<scoring::RaceLines> held(
            races.begin(), races.begin() + static_cast<std::ptrdiff_t>(k + 1));
        const scoring::LeagueTable after =
            scoring::leagueStandings(league.rules, league.seasonRaces, held);
        std::map<std::string, int> points;
        std::map<std::string, int> places;
        for (std::size_t i = 0; i < after.standings.size(); ++i) {
            points[after.standings[i].record.name] = after.standings[i].record.points;
            // The standings are in order of place, so index 0 is place 1.
            places[after.standings[i].record.name] = static_cast<int>(i + 1);
        }
        for (PointsSeries& series : model.series) {
            // A driver missing from this table gets 0, so that every series has one value for each
            // replayed race.
            series.pointsAfter.push_back(points.count(series.name) ? points[series.name] : 0);
        }
        league.placeAfter.push_back(std::move(places));
    }
}

// Each result row's points: the race's points under the rules.
void resultPointsByRules(SeasonModel& model) {
    for (RaceSection& section : model.races) {
        for (ResultRow& row : section.results) {
            // Needs model.league to be set already: without it leagueScore returns null and every
            // row would get 0 points.
            const scoring::RaceScore* score = leagueScore(model, row.name, section.race.number);
            row.points = score != nullptr ? score->points : 0;
        }
    }
}

// With lastScoredRace 5 this looks for race number 6 in the calendar; when there is none, general
// words take the event's place in the sentence.
std::string nextEvent(const SeasonModel& model) {
    for (const CalendarRace& race : model.calendar.races) {
        if (race.number == model.lastScoredRace + 1) {
            return race.eventName;
        }
    }
    return "the next race";
}

}  // namespace

std::vector<std::string> applyLeagueRules(std::string_view folder, SeasonModel& model) {
    const scoring::LeagueRulesFile file = scoring::readLeagueRulesFile(folder);
    std::vector<std::string> problems;
    const std::string name = formats::rulesFileName;
    switch (file.status) {
        case scoring::LeagueRulesFile::Status::None:
            // The empty list is also what success returns, so the caller can tell the two apart
            // only by model.league.
            return problems;
        case scoring::LeagueRulesFile::Status::Unreadable:
            problems.push_back("'" + name + "' could not be read (" +
                               platform::systemReason(file.error) + ")");
            return problems;
        case scoring::LeagueRulesFile::Status::Wrong:
            for (const formats::RulesProblem& p : file.problems) {
                problems.push_back("'" + name + "' line " + std::to_string(p.line) + ": " + p.what);
            }
            return problems;
        case scoring::LeagueRulesFile::Status::Read:
            break;
    }
    // Built as a local, so that a return because of problems leaves the model untouched.
    LeagueView league;
    league.rules = file.rules;
    league.seasonRaces = static_cast<int>(model.calendar.races.size());
    const std::vector<scoring::RaceLines> races = replayedRaces(model);
    league.table = scoring::leagueStandings(league.rules, league.seasonRaces, races);
    // These problems show only when the rules meet the races, after the file itself has been read
    // without fault.
    for (const scoring::LeagueProblem& p : league.table.problems) {
        problems.push_back("'" + name + "' line " + std::to_string(p.line) + ": " + p.what);
    }
    if (!problems.empty()) {
        return problems;
    }
    league.outlook = scoring::titleOutlook(league.rules, league.seasonRaces, league.table);
    model.standings.clear();
    model.standingsNotes.clear();
    for (const scoring::LeagueStanding& s : league.table.standings) {
        model.standings.push_back(s.record);
    }
    // Must come before the move below, as it reads the rules and table of this local and fills its
    // placeAfter.
    chartByRules(model, league, races);
    model.league = std::move(league);
    resultPointsByRules(model);
    return problems;
}

std::vector<std::string> rulesInWords(const formats::LeagueRules& rules, int seasonRaces) {
    std::vector<std::string> words;
    // The places covered follow from the list's length: points of 9, 6 and 4 give "Points for the
    // finishing places 1 to 3: 9, 6, 4; none after them."
    words.push_back("Points for the finishing places 1 to " + std::to_string(rules.points.size()) +
                    ": " + listed(rules.points) + "; none after them.");
    words.push_back(bonusSentence(rules.poleBonus, "for starting from pole", "starting from pole"));
    words.push_back(bonusSentence(rules.mostLapsLedBonus, "to each driver with the most laps led",
                                  "the most laps led"));
    words.push_back(
        bonusSentence(rules.lapLedBonus, "to each driver who led a lap", "leading a lap"));
    words.push_back(countSentence(rules, seasonRaces));
    words.push_back(tieBreakSentence(rules));
    if (rules.minimumStarts > 0) {
        words.push_back("A driver needs " + plural(rules.minimumStarts, "start", "starts") +
                        " to be champion.");
    }
    for (const formats::Penalty& p : rules.penalties) {
        words.push_back(penaltySentence(p));
    }
    return words;
}

std::string championOf(const SeasonModel& model) {
    if (!model.league) {
        return {};
    }
    const scoring::TitleOutlook& o = model.league->outlook;
    const auto& standings = model.league->table.standings;
    // The champion is an index into the standings, negative when there is none; it is checked
    // against the size before use.
    if (o.leader != scoring::TitleOutlook::Leader::Champion || o.champion < 0 ||
        static_cast<std::size_t>(o.champion) >= standings.size()) {
        return {};
    }
    return standings[static_cast<std::size_t>(o.champion)].record.name;
}

std::string leaderSentence(const SeasonModel& model) {
    if (!model.league || model.league->table.standings.empty()) {
        return {};
    }
    const scoring::TitleOutlook& o = model.league->outlook;
    const std::string leader = model.league->table.standings.front().record.name;
    const std::string at = nextEvent(model);
    using Leader = scoring::TitleOutlook::Leader;
    switch (o.leader) {
        case Leader::Champion:
            // At the season's end the name comes from championOf and not from the first row,
            // because the leader may lack the starts the title needs; an empty name means that
            // nobody qualifies.
            if (o.racesLeft == 0) {
                const std::string champion = championOf(model);
                return champion.empty()
                           ? "The season is over; no driver has the starts the title needs."
                           : champion + " is the champion.";
            }
            return leader + " is the champion: no one can catch " + leader + " any more.";
        case Leader::AnyResult:
            return leader + ": whatever the result at " + at + ", you are champion.";
        case Leader::FinishOrBetter:
            // Place 1 is worded as a win, since "or better" would make no sense there.
            return o.place == 1 ? leader + ": win at " + at + " and you are champion."
                                : leader + ": finish " + scoring::ordinal(o.place) +
                                      " or better at " + at + " and you are champion.";
        case Leader::Open:
            break;
    }
    return leader + " cannot be sure of the title at " + at + " yet.";
}

// Points come first, then places, then the reasons: 5 points and 2 places with reasons A and B
// give "5 points off, 2 places back: A; B".
std::string penaltyText(const scoring::RaceScore& score) {
    std::string text;
    if (score.penaltyPoints > 0) {
        text += plural(score.penaltyPoints, "point", "points") + " off";
    }
    if (score.placesLost > 0) {
        text += (text.empty() ? "" : ", ") + plural(score.placesLost, "place", "places") + " back";
    }
    for (std::size_t k = 0; k < score.reasons.size(); ++k) {
        text += (k == 0 ? ": " : "; ") + score.reasons[k];
    }
    return text;
}

// The pointer leads into model.league's own table, so it must not be used after model.league is
// replaced or the model is gone.
const scoring::RaceScore* leagueScore(const SeasonModel& model, const std::string& driver,
                                      int race) {
    if (!model.league) {
        return nullptr;
    }
    for (const scoring::LeagueStanding& s : model.league->table.standings) {
        if (s.record.name != driver) {
            continue;
        }
        for (const scoring::RaceScore& score : s.races) {
            // An entry with place 0 does not count as a score, so the driver gets null for that
            // race.
            if (score.race == race && score.place != 0) {
                return &score;
            }
        }
    }
    return nullptr;
}

}  // namespace page
