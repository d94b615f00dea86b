/*
 * Builds the HTML section of each driver in the standings: a heading, a summary, and, where a
 * points series has the driver's name, a sparkline of places and a table of races. driverRaces
 * derives the rows from the running points totals, and addLeagueResult then replaces values where
 * the season has its own rules. driverSectionsHtml joins the parts. Text that comes from the data
 * is escaped as it goes into the HTML, while lookups by name use the raw text.
 */
#include "page/driver_sections.h"

#include <algorithm>

#include "page/html_text.h"
#include "page/league_view.h"
#include "page/points_chart.h"

namespace page {
namespace {

// Counts the drivers ahead; equal points go to the one earlier in the series. With totals 20, 15
// and 15 the places are 1, 2 and 3, so no place is shared. Each series must have a total at this
// race index, as it is read unchecked.
int placeAfter(const SeasonModel& model, std::size_t series, std::size_t race) {
    const int own = model.series[series].pointsAfter[race];
    int place = 1;
    for (std::size_t i = 0; i < model.series.size(); ++i) {
        const int other = model.series[i].pointsAfter[race];
        place += other > own || (other == own && i < series) ? 1 : 0;
    }
    return place;
}

// 0 stands for a driver without a row in the results, and raceTable shows it as "-".
int finishIn(const RaceSection& section, const std::string& name) {
    for (const ResultRow& row : section.results) {
        if (row.name == name) {
            return row.finishPos;
        }
    }
    return 0;
}

// Under the season's own rules: the race's points, dropped or not, its penalties and the place
// after it by the rules' ranking.
void addLeagueResult(const SeasonModel& model, const std::string& name, std::size_t k,
                     DriverRace& race) {
    if (!model.league) {
        return;
    }
    // Without a score for this driver and race, the finish and points that driverRaces worked out
    // stay.
    if (const scoring::RaceScore* score = leagueScore(model, name, race.race.number)) {
        race.finish = score->place;
        race.points = score->points;
        race.dropped = score->dropped;
        race.penalty = penaltyText(*score);
    }
    // k is the race's position among the chart's races, not its number. Past the end of the rules'
    // ranking the place by plain points stays.
    if (k < model.league->placeAfter.size()) {
        const auto& places = model.league->placeAfter[k];
        const auto found = places.find(name);
        // Once the rules have a ranking for this race, a driver missing from it gets 0 and not the
        // place by plain points.
        race.placeAfter = found == places.end() ? 0 : found->second;
    }
}

std::string pointsCell(const DriverRace& r) {
    return r.dropped ? "<td class=\"n dropped\" title=\"dropped\">" + std::to_string(r.points) +
                           " (dropped)</td>"
                     : "<td class=\"n\">" + std::to_string(r.points) + "</td>";
}

// The driver's races; under the season's own rules with a column of penalties.
std::string raceTable(const std::vector<DriverRace>& races, bool league) {
    // The league flag adds the penalty heading here and the penalty cell in each row below; the
    // two must change together or the columns no longer line up.
    std::string html =
        "<div class=\"scroll\"><table class=\"driver-races\">\n<tr><th class=\"n\">Race</th>"
        "<th>Track</th><th class=\"n\">Finish</th><th class=\"n\">Points</th>"
        "<th class=\"n\">Place after</th>" +
        std::string(league ? "<th>Penalty</th>" : "") + "</tr>\n";
    for (const DriverRace& r : races) {
        html += "<tr><td class=\"n\"><a href=\"#race-" + std::to_string(r.race.number) + "\">" +
                std::to_string(r.race.number) + "</a></td><td>" + escapeHtml(r.race.trackName) +
                "</td><td class=\"n\">" + (r.finish == 0 ? "-" : std::to_string(r.finish)) +
                "</td>" + pointsCell(r) + "<td class=\"n\">" + std::to_string(r.placeAfter) +
                "</td>" + (league ? "<td>" + escapeHtml(r.penalty) + "</td>" : "") + "</tr>\n";
    }
    return html + "</table></div>\n";
}

std::string summary(const korvant::DriverRecord& r) {
    return "<p class=\"driver-summary\">" + std::to_string(r.points) + " points; " +
           std::to_string(r.starts) + " starts; best finish " + std::to_string(r.best) +
           ", worst " + std::to_string(r.worst) + "; " + std::to_string(r.lled) + " laps led</p>\n";
}

}  // namespace

std::vector<DriverRace> driverRaces(const SeasonModel& model, std::size_t series) {
    std::vector<DriverRace> races;
    const PointsSeries& s = model.series[series];
    // chartRaces and pointsAfter run in parallel, so the loop stops at the end of the shorter one.
    for (std::size_t k = 0; k < model.chartRaces.size() && k < s.pointsAfter.size(); ++k) {
        DriverRace race;
        const RaceSection* section = raceSection(model, model.chartRaces[k]);
        // A race without a section still gets a row, with its number and empty texts.
        race.race = section ? section->race : CalendarRace{model.chartRaces[k], "", ""};
        race.finish = section ? finishIn(*section, s.name) : 0;
        // The totals are cumulative, so a race's points are the difference from the total before:
        // 10, 25, 25 gives 10, 15 and 0.
        race.points = s.pointsAfter[k] - (k == 0 ? 0 : s.pointsAfter[k - 1]);
        race.placeAfter = placeAfter(model, series, k);
        // Has to follow the assignments above, which would otherwise overwrite the values of the
        // season's rules.
        addLeagueResult(model, s.name, k, race);
        races.push_back(std::move(race));
    }
    return races;
}

// Takes an index from 0 and counts from 1, so index 0 gives "driver-1", matching the number in the
// heading. Links to a driver's section must use this same text.
std::string driverAnchor(std::size_t standingsIndex) {
    return "driver-" + std::to_string(standingsIndex + 1);
}

std::string driverSectionsHtml(const SeasonModel& model) {
    if (model.standings.empty()) {
        return {};
    }
    std::string html = "<h2 id=\"drivers\">Drivers</h2>\n<div class=\"drivers\">\n";
    for (std::size_t k = 0; k < model.standings.size(); ++k) {
        const korvant::DriverRecord& record = model.standings[k];
        const std::string name = escapeHtml(record.name);
        // Without the test for an empty player name, a record with an empty name would be marked
        // as the player.
        const bool player = !model.playerName.empty() && record.name == model.playerName;
        html += "<section class=\"driver" + std::string(player ? " player" : "") + "\" id=\"" +
                driverAnchor(k) + "\">\n<h3>" + std::to_string(k + 1) + ". " + name + "</h3>\n" +
                summary(record);
        // Matched by name, since a place in the standings need not be the same index in the
        // series. A driver without a series keeps the heading and summary alone.
        const auto s = std::find_if(model.series.begin(), model.series.end(),
                                    [&](const PointsSeries& p) { return p.name == record.name; });
        if (s != model.series.end()) {
            const std::vector<DriverRace> races =
                driverRaces(model, static_cast<std::size_t>(s - model.series.begin()));
            // Taken from the finished rows, so the sparkline shows the same places as the table
            // below it.
            std::vector<int> places;
            for (const DriverRace& race : races) {
                places.push_back(race.placeAfter);
            }
            html += placesSparklineSvg(places, static_cast<int>(model.series.size()), name) + "\n" +
                    raceTable(races, model.league.has_value());
        }
        html += "</section>\n";
    }
    return html + "</div>\n";
}

}  // namespace page
