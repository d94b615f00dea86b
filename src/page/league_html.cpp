/*
 * Turns a season's league data into two HTML sections, the title race first and the rules of the
 * season after it. leagueSectionsHtml checks that the model has a league; titleSection and
 * titleTable dereference it without asking, so they must be reached through that check. The
 * sentences come ready from league_view, and they and the drivers' names are escaped here before
 * they enter the markup.
 */
#include "page/league_html.h"

#include "page/html_text.h"
#include "page/league_view.h"

namespace page {
namespace {

std::string rulesSection(const LeagueView& league) {
    std::string html = "<h2 id=\"rules\">Rules of the season</h2>\n<ul class=\"rules\">\n";
    for (const std::string& sentence : rulesInWords(league.rules, league.seasonRaces)) {
        html += "<li>" + escapeHtml(sentence) + "</li>\n";
    }
    return html + "</ul>\n";
}

std::string titleTable(const SeasonModel& model) {
    const LeagueView& league = *model.league;
    const scoring::TitleOutlook& o = league.outlook;
    std::string html =
        "<div class=\"scroll\"><table id=\"title\">\n<tr><th>Driver</th><th class=\"n\">Points"
        "</th><th class=\"n\">Most possible</th><th>Can still win</th></tr>\n";
    // Row k of the standings goes with entry k of mostPossible and canWin, so the lists must share
    // one order. The shorter of the first two ends the table; a row beyond the end of canWin reads
    // "no".
    for (std::size_t k = 0; k < league.table.standings.size() && k < o.mostPossible.size(); ++k) {
        const korvant::DriverRecord& r = league.table.standings[k].record;
        // An empty player name marks no row.
        const bool player = !model.playerName.empty() && r.name == model.playerName;
        html += std::string(player ? "<tr class=\"player\">" : "<tr>") + "<td>" +
                escapeHtml(r.name) + "</td><td class=\"n\">" + std::to_string(r.points) +
                "</td><td class=\"n\">" + std::to_string(o.mostPossible[k]) + "</td><td>" +
                (k < o.canWin.size() && o.canWin[k] ? "yes" : "no") + "</td></tr>\n";
    }
    return html + "</table></div>\n";
}

std::string titleSection(const SeasonModel& model) {
    const LeagueView& league = *model.league;
    const scoring::TitleOutlook& o = league.outlook;
    if (league.table.standings.empty()) {
        return {};
    }
    std::string html = "<h2 id=\"title-race\">The title</h2>\n<p class=\"title-leader\">" +
                       escapeHtml(leaderSentence(model)) + "</p>\n";
    // With no races left the leader's sentence stands alone, without the points still to be won.
    if (o.racesLeft == 0) {
        return html;
    }
    html += "<p>" + std::to_string(o.racesLeft) + (o.racesLeft == 1 ? " race" : " races") +
            " left; a race gives a driver at most " + std::to_string(o.mostPerRace) +
            " points.</p>\n";
    return html + titleTable(model);
}

}  // namespace

std::string leagueSectionsHtml(const SeasonModel& model) {
    if (!model.league) {
        return {};
    }
    return titleSection(model) + rulesSection(*model.league);
}

}  // namespace page
