/*
 * Turns the result lines of a season's races into a ranked league table, and works out from that
 * table what the leader still needs for the title. Each race is parsed, reordered by place
 * penalties and scored, then added to a map of seasons keyed by driver name; totals, eligibility
 * and ranking follow once all races are in. Every driver holds one score per race, started or not,
 * so the score lists have equal length and their last element is the race in hand. The title
 * outlook relies on that length and on the ranking, with the leader first.
 */
#include "scoring/league_standings.h"

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

#include "formats/result_files.h"
#include "scoring/driver_table.h"
#include "scoring/season_rules.h"

namespace scoring {
namespace {

using formats::LeagueRules;
using formats::PenaltyKind;

// One driver's line of a race as the rules score it.
struct RaceEntry {
    formats::ResultLine line;
    // Counted from 1 after place penalties, and 0 until scoreEntries has run.
    int place = 0;
    int points = 0;
};

// The scored result lines of a race in finishing order, as many as korvant's scoring takes.
std::vector<RaceEntry> raceEntries(const std::vector<std::string>& lines) {
    std::vector<RaceEntry> entries;
    for (const std::string& line : lines) {
        // Only scored lines count towards the limit, so headings and other text in the report do
        // not use it up.
        if (entries.size() == korvant::driverTableSize) {
            break;
        }
        if (isScoredLine(line)) {
            entries.push_back({formats::parseResultLine(line), 0, 0});
        }
    }
    return entries;
}

// Gives the first line with exactly this name, or -1 when there is none.
std::ptrdiff_t indexOf(const std::vector<RaceEntry>& entries, const std::string& driver) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const RaceEntry& e) { return e.line.name == driver; });
    return found == entries.end() ? -1 : found - entries.begin();
}

// Moves each driver with a places penalty of this race back by the places (never past the
// last line); the drivers behind move up.
void applyPlacePenalties(const LeagueRules& rules, int race, std::vector<RaceEntry>& entries) {
    for (const formats::Penalty& p : rules.penalties) {
        if (p.race != race || p.kind != PenaltyKind::Places) {
            continue;
        }
        const std::ptrdiff_t at = indexOf(entries, p.driver);
        if (at < 0) {
            continue;  // told by missingDrivers
        }
        // With 10 entries, 3 places for the driver at index 1 give index 4, so second becomes
        // fifth and the old third to fifth each gain a place. From index 8 the same penalty stops
        // at index 9. A later penalty in the list starts from the order this one leaves.
        const std::ptrdiff_t to = std::min<std::ptrdiff_t>(
            at + p.amount, static_cast<std::ptrdiff_t>(entries.size()) - 1);
        std::rotate(entries.begin() + at, entries.begin() + at + 1, entries.begin() + to + 1);
    }
}

// Places come from the position in the list, so place penalties must have been applied before.
// Drivers beyond the end of the points list get 0 for their place but can still earn bonuses.
void scoreEntries(const LeagueRules& rules, std::vector<RaceEntry>& entries) {
    int mostLed = 0;
    for (const RaceEntry& e : entries) {
        mostLed = std::max<int>(mostLed, e.line.lapsLed);
    }
    for (std::size_t k = 0; k < entries.size(); ++k) {
        RaceEntry& e = entries[k];
        e.place = static_cast<int>(k + 1);
        e.points = k < rules.points.size() ? rules.points[k] : 0;
        e.points += e.line.startPos == 1 ? rules.poleBonus : 0;
        // Drivers who tie for the most laps led all get the bonus. Without the test for more than
        // 0, a race in which nobody led a lap would give it to the whole field.
        e.points += mostLed > 0 && e.line.lapsLed == mostLed ? rules.mostLapsLedBonus : 0;
        e.points += e.line.lapsLed > 0 ? rules.lapLedBonus : 0;
    }
}

// A driver's season as it is gathered race by race.
struct Season {
    LeagueStanding standing;
    // Kept for the countback tie-break, which needs more than the wins, top fives and top tens of
    // the record.
    std::map<int, int> placeCounts;  // place -> how many times
};

// The caller must already have added this race's blank score, because the last element of the
// driver's races is filled in here.
void addResult(Season& season, const RaceEntry& e, int race) {
    korvant::DriverRecord& r = season.standing.record;
    const auto add = [](std::int16_t& field, int value) {
        field = static_cast<std::int16_t>(field + value);
    };
    r.carNumber = e.line.carNumber;
    add(r.starts, 1);
    add(r.wins, e.place == 1 ? 1 : 0);
    add(r.poles, e.line.startPos == 1 ? 1 : 0);
    add(r.lcompl, e.line.lapsCompleted);
    add(r.lled, e.line.lapsLed);
    add(r.top5, e.place <= 5 ? 1 : 0);
    add(r.top10, e.place <= 10 ? 1 : 0);
    // The first start sets the best place outright, since the initial 0 would otherwise win every
    // minimum. That is why starts is raised first; the worst place can grow from 0 without such a
    // case.
    r.best = static_cast<std::int16_t>(r.starts == 1 ? e.place : std::min<int>(r.best, e.place));
    r.worst = static_cast<std::int16_t>(std::max<int>(r.worst, e.place));
    season.placeCounts[e.place] += 1;
    RaceScore& score = season.standing.races.back();
    score.race = race;
    score.place = e.place;
    score.points = e.points;
}

// The sum of the best `counted` of the scores.
int countedTotal(std::vector<int> scores, int counted) {
    std::sort(scores.begin(), scores.end(), std::greater<>());
    // Fewer scores than the limit all count, and a negative limit counts none. Scores 100, 80 and
    // 90 with a limit of 2 give 190.
    const std::size_t kept =
        std::min(scores.size(), static_cast<std::size_t>(std::max(counted, 0)));
    return std::accumulate(scores.begin(), scores.begin() + static_cast<std::ptrdiff_t>(kept), 0);
}

// A driver's points of each race (0 for a race not started).
std::vector<int> raceScores(const LeagueStanding& s) {
    std::vector<int> scores;
    for (const RaceScore& r : s.races) {
        scores.push_back(r.points);
    }
    return scores;
}

// Penalty points are summed over all races, dropped ones included, so a driver cannot shed a
// penalty by dropping the race it was given in.
int penaltyTotal(const LeagueStanding& s) {
    int total = 0;
    for (const RaceScore& r : s.races) {
        total += r.penaltyPoints;
    }
    return total;
}

// Ranks the driver's races by score and adds up the first `counted` of them. Scores of 170, 150
// and 160 with two counted give 330 and mark the 150 as dropped; a 25 point penalty then leaves
// 305. Of equal scores from started races, the earlier race is kept.
void countTotal(LeagueStanding& s, int counted) {
    // Races not started sort behind started ones of the same score, so they drop first.
    std::vector<std::size_t> order(s.races.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const RaceScore& x = s.races[a];
        const RaceScore& y = s.races[b];
        if (x.points != y.points) {
            return x.points > y.points;
        }
        return x.place != 0 && y.place == 0;
    });
    int total = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        RaceScore& r = s.races[order[k]];
        // A race not started is left unmarked even when it falls outside the counted ones, as
        // there is no result to drop.
        r.dropped = k >= static_cast<std::size_t>(counted) && r.place != 0;
        total += k < static_cast<std::size_t>(counted) ? r.points : 0;
    }
    s.record.points = static_cast<std::int16_t>(total - penaltyTotal(s));
}

// -1 when a ranks before b by one tie-break, 1 when after, 0 when it does not settle them.
int compareBy(formats::TieBreak tieBreak, const Season& a, const Season& b) {
    switch (tieBreak) {
        case formats::TieBreak::Countback:
            // The first place that the two reached a different number of times decides, so two
            // wins beat one win and five second places.
            for (int place = 1; place <= static_cast<int>(korvant::driverTableSize); ++place) {
                const auto count = [place](const Season& s) {
                    const auto found = s.placeCounts.find(place);
                    return found == s.placeCounts.end() ? 0 : found->second;
                };
                if (count(a) != count(b)) {
                    return count(a) > count(b) ? -1 : 1;
                }
            }
            return 0;
        case formats::TieBreak::BestFinish: {
            // Without a start the best place is still 0, which would beat a win; 999 puts such a
            // driver last.
            const int x = a.standing.record.starts == 0 ? 999 : a.standing.record.best;
            const int y = b.standing.record.starts == 0 ? 999 : b.standing.record.best;
            return x == y ? 0 : (x < y ? -1 : 1);
        }
        case formats::TieBreak::Database:
            // Each driver has its own database order, so this always settles the pair and
            // tie-breaks listed after it have no effect.
            return a.standing.databaseOrder < b.standing.databaseOrder ? -1 : 1;
    }
    return 0;
}

// Database order closes every remaining tie. As it is unique, the ranking does not depend on how
// std::sort treats equal elements.
bool ranksBefore(const LeagueRules& rules, const Season& a, const Season& b) {
    if (a.standing.record.points != b.standing.record.points) {
        return a.standing.record.points > b.standing.record.points;
    }
    for (const formats::TieBreak tieBreak : rules.tieBreaks) {
        if (const int c = compareBy(tieBreak, a, b); c != 0) {
            return c < 0;
        }
    }
    return a.standing.databaseOrder < b.standing.databaseOrder;
}

// Newcomers join the database's order as korvant's scoring appends them: in the race's
// points order (laps led, then line order, deciding equal points).
std::vector<std::size_t> databaseJoinOrder(const std::vector<RaceEntry>& entries) {
    // The lesser key is sorted first and the stable second sort keeps its order among equal
    // points. With A on 100 points and 5 laps led, and B on 100 and 9, B joins before A.
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].line.lapsLed > entries[b].line.lapsLed;
    });
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].points > entries[b].points;
    });
    return order;
}

// Runs after the race's drivers have joined the map, so a name found in the entries already has a
// season whose last score is this race. Place penalties have moved the driver by now and are only
// recorded here; penalty points take effect later, in countTotal.
void notePenalties(const LeagueRules& rules, int race, const std::vector<RaceEntry>& entries,
                   std::map<std::string, Season>& drivers, std::vector<LeagueProblem>& problems) {
    for (const formats::Penalty& p : rules.penalties) {
        if (p.race != race) {
            continue;
        }
        if (indexOf(entries, p.driver) < 0) {
            problems.push_back({p.line, "the penalty names '" + p.driver +
                                            "', who is not in the results of race " +
                                            std::to_string(race)});
            continue;
        }
        RaceScore& score = drivers[p.driver].standing.races.back();
        if (p.kind == PenaltyKind::Points) {
            score.penaltyPoints += p.amount;
        } else {
            // This is the penalty as given, not the places really lost: 5 places for the 38th of
            // 40 drivers move him by 2 but record 5.
            score.placesLost += p.amount;
        }
        score.reasons.push_back(p.reason);
    }
}

}  // namespace

LeagueTable leagueStandings(const LeagueRules& rules, int seasonRaces,
                            const std::vector<RaceLines>& races) {
    LeagueTable table;
    std::map<std::string, Season> drivers;
    int joined = 0;
    for (const RaceLines& race : races) {
        std::vector<RaceEntry> entries = raceEntries(race.lines);
        applyPlacePenalties(rules, race.number, entries);
        scoreEntries(rules, entries);
        // Known drivers get a blank score before anyone joins, so newcomers, who add their own
        // below, do not receive two for this race.
        for (auto& [name, season] : drivers) {
            season.standing.races.push_back({race.number, 0, 0, 0, 0, false, {}});
        }
        for (const std::size_t k : databaseJoinOrder(entries)) {
            const RaceEntry& e = entries[k];
            auto [at, added] = drivers.try_emplace(e.line.name);
            Season& season = at->second;
            if (added) {
                season.standing.record.name = e.line.name;
                season.standing.databaseOrder = joined++;
                // A newcomer is given blank scores for the races already run; one who joins in the
                // third race starts with two of them.
                for (const RaceLines& earlier : races) {
                    if (earlier.number == race.number) {
                        break;
                    }
                    season.standing.races.push_back({earlier.number, 0, 0, 0, 0, false, {}});
                }
                season.standing.races.push_back({race.number, 0, 0, 0, 0, false, {}});
            }
            // Place 0 means not yet scored in this race. If a name stands on two lines, only the
            // one that comes first in join order counts.
            if (season.standing.races.back().place == 0) {
                addResult(season, e, race.number);
            }
        }
        notePenalties(rules, race.number, entries, drivers, table.problems);
    }
    const int counted = formats::countedResults(rules, seasonRaces);
    std::vector<Season*> ranked;
    for (auto& [name, season] : drivers) {
        countTotal(season.standing, counted);
        // A driver stays eligible while the remaining races can still supply the missing starts: 6
        // starts with 4 races left satisfy a minimum of 10.
        const int left = seasonRaces - static_cast<int>(races.size());
        season.standing.eligible =
            season.standing.record.starts + std::max(left, 0) >= rules.minimumStarts;
        ranked.push_back(&season);
    }
    // Pointers are sorted because the seasons are held in a map ordered by name; each standing is
    // moved out only after the ranking is final.
    std::sort(ranked.begin(), ranked.end(),
              [&](const Season* a, const Season* b) { return ranksBefore(rules, *a, *b); });
    for (Season* season : ranked) {
        table.standings.push_back(std::move(season->standing));
    }
    return table;
}

std::string leagueReportText(const formats::RaceTitle& title, const LeagueTable& table) {
    std::vector<formats::DatabaseLine> entries;
    // Only the record goes into the report, so eligibility, dropped races and penalty reasons do
    // not appear in it.
    for (const LeagueStanding& s : table.standings) {
        entries.push_back(databaseEntry(s.record));
    }
    return formats::standingsReportText(title, entries);
}

namespace {

// Assumes a win together with every bonus: 100 points and bonuses of 5, 5 and 10 make 120.
int mostPerRace(const LeagueRules& rules) {
    const int win = rules.points.empty() ? 0 : rules.points.front();
    return win + rules.poleBonus + rules.mostLapsLedBonus + rules.lapLedBonus;
}

// A driver's total with more results to come.
int totalWith(const LeagueStanding& s, const std::vector<int>& more, int counted) {
    // The season is counted afresh, since a new result may push out an older one. With two
    // counted, 50 and 30 plus a new 40 give 90, not 120.
    std::vector<int> scores = raceScores(s);
    scores.insert(scores.end(), more.begin(), more.end());
    return countedTotal(std::move(scores), counted) - penaltyTotal(s);
}

// The most a rival can have at the season's end when the next race gives it `next` at most.
int rivalMost(const LeagueStanding& s, int next, int left, int perRace, int counted) {
    // Needs at least one race left, because the first element is overwritten; titleOutlook returns
    // before this when none remain.
    std::vector<int> more(static_cast<std::size_t>(left), perRace);
    more.front() = next;
    return totalWith(s, more, counted);
}

}  // namespace

TitleOutlook titleOutlook(const LeagueRules& rules, int seasonRaces, const LeagueTable& table) {
    TitleOutlook outlook;
    const std::vector<LeagueStanding>& s = table.standings;
    const int held = s.empty() ? 0 : static_cast<int>(s.front().races.size());
    outlook.racesLeft = std::max(seasonRaces - held, 0);
    outlook.mostPerRace = mostPerRace(rules);
    const int counted = formats::countedResults(rules, seasonRaces);
    const std::vector<int> rest(static_cast<std::size_t>(outlook.racesLeft), outlook.mostPerRace);
    for (const LeagueStanding& d : s) {
        outlook.mostPossible.push_back(totalWith(d, rest, counted));
    }
    if (s.empty()) {
        return outlook;
    }
    const int leaderPoints = s.front().record.points;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Equal points are enough here, as a tie-break could still go the driver's way.
        outlook.canWin.push_back(s[i].eligible && outlook.mostPossible[i] >= leaderPoints);
    }
    if (outlook.racesLeft == 0) {
        // With the season over, the title goes to the highest ranked driver with enough starts,
        // who need not be first in the table; -1 means that nobody qualifies.
        const auto first =
            std::find_if(s.begin(), s.end(), [](const LeagueStanding& d) { return d.eligible; });
        outlook.leader = TitleOutlook::Leader::Champion;
        outlook.champion = first == s.end() ? -1 : static_cast<int>(first - s.begin());
        return outlook;
    }
    const LeagueStanding& leader = s.front();
    if (leader.record.starts + 1 < rules.minimumStarts) {
        return outlook;  // the leader cannot have the starts by the next race
    }
    // Champion when the leader's total stays above what every rival can still reach.
    const auto sure = [&](int leaderTotal, int rivalNext, int left) {
        // A rival who can just draw level already spoils certainty, since the tie-break is not
        // foreseen. Rivals who cannot reach the minimum starts are passed over.
        for (std::size_t i = 1; i < s.size(); ++i) {
            if (s[i].eligible &&
                leaderTotal <= rivalMost(s[i], rivalNext, left, outlook.mostPerRace, counted)) {
                return false;
            }
        }
        return true;
    };
    // The leader is given nothing more, while each rival gets the maximum in every race left.
    const bool already = leader.record.starts >= rules.minimumStarts &&
                         sure(leaderPoints, outlook.mostPerRace, outlook.racesLeft);
    if (already) {
        outlook.leader = TitleOutlook::Leader::Champion;
        outlook.champion = 0;
        return outlook;
    }
    const int left = outlook.racesLeft;
    // A score of 0 stands for the worst next race. This can succeed where the test above failed,
    // for instance when the leader is still one start short.
    if (sure(totalWith(leader, {0}, counted), outlook.mostPerRace, left)) {
        outlook.leader = TitleOutlook::Leader::AnyResult;
        outlook.champion = 0;
        return outlook;
    }
    // The last place that is enough, when every better place is enough too. The leader's
    // place is taken from the rivals: with the leader first, the best of them is second.
    const int second = rules.points.size() > 1 ? rules.points[1] : 0;
    const int bonuses = rules.poleBonus + rules.mostLapsLedBonus + rules.lapLedBonus;
    // Suppose one race is left, all results count, points are 100, 90 and 80, there are no
    // bonuses, and the leader has 500 to a rival's 485. A win gives 600 against 575 and second
    // place 590 against 585, but third gives 580 against 585, so the loop stops with place 2. The
    // leader's own bonuses are left out, which keeps the answer cautious. If even a win is not
    // enough, the outlook keeps its initial state.
    for (int place = 1; place <= static_cast<int>(rules.points.size()); ++place) {
        const int rivalNext = place == 1 ? second + bonuses : outlook.mostPerRace;
        const int points = rules.points[static_cast<std::size_t>(place - 1)];
        if (!sure(totalWith(leader, {points}, counted), rivalNext, left)) {
            break;
        }
        outlook.leader = TitleOutlook::Leader::FinishOrBetter;
        outlook.place = place;
        outlook.champion = 0;
    }
    return outlook;
}

std::string ordinal(int place) {
    // The last two digits are tested first because 11, 12 and 13 take "th", also in 111; 21 gives
    // "21st".
    const int lastTwo = place % 100;
    const int last = place % 10;
    const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th"
                         : last == 1                      ? "st"
                         : last == 2                      ? "nd"
                         : last == 3                      ? "rd"
                                                          : "th";
    return std::to_string(place) + suffix;
}

}  // namespace scoring
