/*
 * Writes the season page and the index of seasons as complete HTML texts, from models already
 * read. Each section builder returns its own piece of markup, and seasonPageHtml strings the
 * pieces together in reading order. Text from the season's files is escaped on its way into the
 * markup, while cell, linked and pageStart insert what they get as it stands, so it must be
 * escaped exactly once before it reaches them. The sections are tied together by ids, race-N from
 * the calendar and driverAnchor's from the standings, and both ends of a link must agree.
 */
#include "page/season_page.h"

#include "page/driver_sections.h"
#include "page/html_text.h"
#include "page/league_html.h"
#include "page/league_view.h"
#include "page/points_chart.h"

namespace page {
namespace {

// The class names are shared with the code that writes the markup and must change together with
// it. The order counts as well: the media blocks repeat selectors of the basic rules, and among
// equally specific rules the last one wins, so they have to stay below them, and the print block
// below the dark one to keep dark backgrounds off paper.
constexpr const char* styles = R"(
body { font-family: "DejaVu Sans", Verdana, sans-serif; margin: 24px; color: #222; background: #fff; }
h1 { margin: 0 0 4px 0; font-size: 26px; }
h2 { margin: 28px 0 8px 0; font-size: 20px; border-bottom: 2px solid #c0392b; padding-bottom: 3px; }
h3 { margin: 18px 0 6px 0; font-size: 16px; }
p.sub { margin: 0 0 12px 0; color: #555; }
a { color: #0b5cad; }
table { border-collapse: collapse; font-size: 13px; }
th, td { padding: 3px 8px; border-bottom: 1px solid #e2e2e2; white-space: nowrap; }
th { background: #2c3e50; color: #fff; text-align: left; }
td.n, th.n { text-align: right; }
tr.player td { background: #d9f2d9; font-weight: bold; }
td.dropped { text-decoration: line-through; color: #777; }
.note { color: #8a4b00; background: #fff4e0; border-left: 4px solid #e67e22; padding: 4px 8px; margin: 6px 0; }
.status-to-run { color: #777; }
.scroll { overflow-x: auto; max-width: 100%; }
.races { display: flex; flex-wrap: wrap; gap: 24px; }
.races > div, .drivers > section { min-width: 0; max-width: 100%; }
.drivers { display: flex; flex-wrap: wrap; gap: 8px 32px; }
section.driver h3 { margin-top: 12px; }
section.driver.player h3 { color: #007a5a; }
p.driver-summary { margin: 0 0 4px 0; font-size: 13px; }
svg.spark { display: block; color: #2c3e50; margin: 2px 0 4px 0; }
svg text { font-size: 12px; }
svg text:not(.label) { fill: #333; }
svg text.label { font-weight: bold; }
@media (max-width: 600px) {
  body { margin: 10px; }
  h1 { font-size: 21px; }
}
@media (prefers-color-scheme: dark) {
  body { color: #ddd; background: #15191e; }
  p.sub { color: #aaa; }
  a { color: #7fb8f0; }
  th { background: #34495e; }
  th, td { border-bottom-color: #333a42; }
  tr.player td { background: #1f4a33; }
  .note { color: #f5c98a; background: #3a2a14; }
  .status-to-run { color: #888; }
  section.driver.player h3 { color: #4fd1a5; }
  svg.spark { color: #9fb3c8; }
  svg text:not(.label) { fill: #ccc; }
  rect.plot { fill: #22272e; }
  line.grid { stroke: #3a4048; }
}
@media print {
  body { margin: 0; color: #000; background: none; }
  a { color: #000; text-decoration: none; }
  th, tr.player td, .note { background: none; color: #000; }
  th { border-bottom: 2px solid #000; }
  tr.player td { font-weight: bold; }
  .scroll { overflow: visible; }
  rect.plot { fill: none; }
  section.race { break-before: page; }
  table, svg { break-inside: avoid; }
}
)";

// `text` is HTML and goes in as it is. Class n aligns the cell to the right.
std::string cell(const std::string& text, bool numeric = false) {
    return numeric ? "<td class=\"n\">" + text + "</td>" : "<td>" + text + "</td>";
}
std::string cell(int value) {
    return cell(std::to_string(value), true);
}

// Titles from index firstNumeric on, counted from 0, are aligned right: with 3, "Pos.", "#" and
// "Driver" stay left and "Points" is the first on the right. A number beyond the last column, such
// as 99, leaves the whole row left.
std::string headerRow(std::initializer_list<const char*> titles, std::size_t firstNumeric = 0) {
    std::string row = "<tr>";
    std::size_t i = 0;
    for (const char* title : titles) {
        row += i++ >= firstNumeric ? "<th class=\"n\">" : "<th>";
        row += std::string(title) + "</th>";
    }
    return row + "</tr>\n";
}

std::string rowStart(bool player) {
    return player ? "<tr class=\"player\">" : "<tr>";
}

// An unknown player is an empty name, which must not match a row whose own name is empty.
bool isPlayer(const SeasonModel& model, const std::string& name) {
    return !model.playerName.empty() && name == model.playerName;
}

std::string notes(const std::vector<std::string>& lines) {
    std::string html;
    for (const std::string& line : lines) {
        html += "<p class=\"note\">" + escapeHtml(line) + "</p>\n";
    }
    return html;
}

std::string raceTitle(const CalendarRace& race) {
    return "Race " + std::to_string(race.number) + ": " + escapeHtml(race.eventName) + " (" +
           escapeHtml(race.trackName) + ")";
}

// `target` is not escaped, so it has to be an id made by the program, such as race-3, and not text
// from a file.
std::string linked(const std::string& target, const std::string& text) {
    return "<a href=\"#" + target + "\">" + text + "</a>";
}

// The winner of a scored race and who started from pole: the grid's first, or without a grid
// the result that started first.
std::string winnerOf(const RaceSection& section) {
    // Looks for place 1 instead of taking the first row, because the rows are in file order.
    // Results left out give an empty text and so an empty cell.
    for (const ResultRow& row : section.results) {
        if (row.finishPos == 1) {
            return escapeHtml(row.name);
        }
    }
    return "";
}
std::string poleOf(const RaceSection& section) {
    for (const GridRow& row : section.grid.rows) {
        if (row.position == 1) {
            return escapeHtml(row.name);
        }
    }
    // Also reached when there is a grid but no row in it has position 1.
    for (const ResultRow& row : section.results) {
        if (row.startPos == 1) {
            return escapeHtml(row.name);
        }
    }
    return "";
}

// The calendar as the page's table of contents: each scored race linked to its section.
std::string calendarTable(const SeasonModel& model) {
    std::string html =
        "<nav aria-label=\"Races\">\n<h2>Calendar</h2>\n<div class=\"scroll\">"
        "<table id=\"calendar\">\n";
    html += headerRow({"Race", "Event", "Track", "Winner", "Pole", "Status"}, 99);
    for (const CalendarRace& race : model.calendar.races) {
        // A section exists only for a scored race, so this one pointer decides the link, the
        // winner, the pole and the status, and no link leads to a section that raceSections does
        // not write.
        const RaceSection* section = raceSection(model, race.number);
        const std::string event = escapeHtml(race.eventName);
        // The status counts from the last scored race: when that is 3, race 4 is "Next race" and
        // race 5 "To be run"; before any race is scored, 0 + 1 makes race 1 the next.
        html += std::string(section ? "<tr>" : "<tr class=\"status-to-run\">") + cell(race.number) +
                cell(section ? linked("race-" + std::to_string(race.number), event) : event) +
                cell(escapeHtml(race.trackName)) + cell(section ? winnerOf(*section) : "") +
                cell(section ? poleOf(*section) : "") +
                cell(section                                   ? "Scored"
                     : race.number == model.lastScoredRace + 1 ? "Next race"
                                                               : "To be run") +
                "</tr>\n";
    }
    return html + "</table></div>\n</nav>\n";
}

std::string standingsTable(const SeasonModel& model) {
    if (model.standings.empty()) {
        return "<h2 id=\"standings-title\">Standings</h2>\n" + notes(model.standingsNotes) +
               "<p>No race scored yet.</p>\n";
    }
    std::string html = "<h2 id=\"standings-title\">Standings after race " +
                       std::to_string(model.lastScoredRace) + "</h2>\n" +
                       notes(model.standingsNotes) +
                       "<div class=\"scroll\"><table id=\"standings\">\n";
    html += headerRow({"Pos.", "#", "Driver", "Points", "Starts", "Wins", "Poles", "Laps", "Led",
                       "Top 5", "Top 10", "Best", "Worst"},
                      3);
    for (std::size_t k = 0; k < model.standings.size(); ++k) {
        // The place is the row's index plus one, so drivers level on points still get different
        // places. The same index k makes the anchor, so the driver sections have to number the
        // drivers in the order of model.standings.
        const korvant::DriverRecord& r = model.standings[k];
        html += rowStart(isPlayer(model, r.name)) + cell(static_cast<int>(k + 1)) +
                cell(r.carNumber) + cell(linked(driverAnchor(k), escapeHtml(r.name))) +
                cell(r.points) + cell(r.starts) + cell(r.wins) + cell(r.poles) + cell(r.lcompl) +
                cell(r.lled) + cell(r.top5) + cell(r.top10) + cell(r.best) + cell(r.worst) +
                "</tr>\n";
    }
    return html + "</table></div>\n";
}

std::string chartSection(const SeasonModel& model) {
    std::string html = "<h2>Points after every race</h2>\n";
    if (model.chartRaces.empty()) {
        return html + "<p>No race results to chart yet.</p>\n";
    }
    // pointsChartSvg needs one race per entry of pointsAfter. Results are filled exactly when
    // replayRace succeeded, which is also when a race joins chartRaces, so this filter yields the
    // same races: if race 3 of 4 was left out, races 1, 2 and 4 go with three points per driver.
    std::vector<CalendarRace> races;
    for (const RaceSection& section : model.races) {
        if (!section.results.empty()) {
            races.push_back(section.race);
        }
    }
    return html + "<div class=\"scroll\">" + pointsChartSvg(races, model.series, model.playerName) +
           "</div>\n";
}

std::string gridTable(const SeasonModel& model, const Grid& grid) {
    std::string html = "<div><h3>Grid</h3>\n<div class=\"scroll\"><table class=\"grid\">\n";
    // The Speed column is there only in speed mode, and the rows below must test the same flag, or
    // the times would stand under the wrong title. Right alignment starts at index 2 in both
    // forms.
    html += grid.speedMode ? headerRow({"Pos.", "Driver", "Speed", "Time"}, 2)
                           : headerRow({"Pos.", "Driver", "Time"}, 2);
    for (const GridRow& row : grid.rows) {
        html +=
            rowStart(isPlayer(model, row.name)) + cell(row.position) + cell(escapeHtml(row.name));
        if (grid.speedMode) {
            // Speed and time are texts from the report, so they need escaping and have to ask for
            // the numeric alignment that the int form of cell gives by itself.
            html += cell(escapeHtml(row.speed), true);
        }
        html += cell(escapeHtml(row.time), true) + "</tr>\n";
    }
    return html + "</table></div></div>\n";
}

std::string resultsTable(const SeasonModel& model, const std::vector<ResultRow>& rows) {
    std::string html = "<div><h3>Results</h3>\n<div class=\"scroll\"><table class=\"results\">\n";
    html += headerRow({"Pos.", "#", "Driver", "Start", "Laps", "Led", "Points"}, 3);
    for (const ResultRow& row : rows) {
        html += rowStart(isPlayer(model, row.name)) + cell(row.finishPos) + cell(row.carNumber) +
                cell(escapeHtml(row.name)) + cell(row.startPos) + cell(row.lapsCompleted) +
                cell(row.lapsLed) + cell(row.points) + "</tr>\n";
    }
    return html + "</table></div></div>\n";
}

std::string raceSections(const SeasonModel& model) {
    std::string html;
    for (const RaceSection& section : model.races) {
        // This id is the target of the calendar's link, so the two have to be spelt alike.
        html += "<section class=\"race\" id=\"race-" + std::to_string(section.race.number) +
                "\">\n<h2>" + raceTitle(section.race) + "</h2>\n" + notes(section.notes) +
                "<div class=\"races\">\n";
        // A table that was left out has no rows and gets no empty frame; the section's notes say
        // why it is absent.
        if (!section.grid.rows.empty()) {
            html += gridTable(model, section.grid);
        }
        if (!section.results.empty()) {
            html += resultsTable(model, section.results);
        }
        html += "</div>\n</section>\n";
    }
    return html;
}

// Returns HTML: the player's name is escaped here, and seasonPageHtml puts the result in
// unchanged.
std::string subtitle(const SeasonModel& model) {
    std::string text =
        model.lastScoredRace == 0
            ? "No race scored yet; " + std::to_string(model.calendar.races.size()) + " races to run"
            : std::to_string(model.lastScoredRace) + " of " +
                  std::to_string(model.calendar.races.size()) + " races scored";
    if (!model.playerName.empty()) {
        text += "; the player, " + escapeHtml(model.playerName) + ", is marked in green";
    }
    return text;
}

// Leaves body and html open for the caller to close. `title` must be escaped already.
std::string pageStart(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"color-scheme\" content=\"light dark\">\n<title>" +
           title + "</title>\n<style>" + std::string(styles) + "</style>\n</head>\n<body>\n";
}

// The player's place in the final standings, "-" when the player is not in them.
std::string playerPlace(const SeasonModel& model) {
    for (std::size_t k = 0; k < model.standings.size(); ++k) {
        if (isPlayer(model, model.standings[k].name)) {
            return std::to_string(k + 1);
        }
    }
    return "-";
}

}  // namespace

// The subtitle calls the last season the current one, so the caller has to pass the seasons in
// that order; the rows follow it unchanged.
std::string seasonIndexHtml(const std::vector<SeasonLink>& seasons) {
    std::string html = pageStart("Indycar 2 seasons") +
                       "<header>\n<h1>Indycar 2 seasons</h1>\n<p class=\"sub\">" +
                       std::to_string(seasons.size()) +
                       " seasons of this season folder, the current one last</p>\n</header>\n"
                       "<div class=\"scroll\"><table id=\"seasons\">\n";
    html += headerRow({"Season", "Races", "Champion", "Player", "Player's place"}, 99);
    for (const SeasonLink& season : seasons) {
        const SeasonModel& m = season.model;
        // With league rules the champion comes from championOf, otherwise it is the first of the
        // standings, which are sorted by points. Empty standings leave the cell blank, as front()
        // must not be called on them.
        html += "<tr>" +
                cell("<a href=\"" + escapeHtml(season.href) + "\">" + escapeHtml(seasonName(m)) +
                     "</a>") +
                cell(std::to_string(m.lastScoredRace) + " of " +
                     std::to_string(m.calendar.races.size())) +
                cell(escapeHtml(m.league              ? championOf(m)
                                : m.standings.empty() ? std::string()
                                                      : m.standings.front().name)) +
                cell(escapeHtml(m.playerName)) + cell(playerPlace(m), true) + "</tr>\n";
    }
    return html + "</table></div>\n</body>\n</html>\n";
}

// model.unreadFiles and model.rulesProblems are not looked at here: the caller has to see that
// both are empty before asking for a page.
std::string seasonPageHtml(const SeasonModel& model, std::string_view indexLink) {
    const std::string name = escapeHtml(seasonName(model));
    std::string html = pageStart(name);
    // An empty link stands for a season without an index page, and the line is dropped.
    if (!indexLink.empty()) {
        html += "<p class=\"sub\"><a href=\"" + escapeHtml(indexLink) + "\">All seasons</a></p>\n";
    }
    html += "<header>\n<h1>" + name + "</h1>\n<p class=\"sub\">" + subtitle(model) +
            "</p>\n</header>\n";
    html += notes(model.notes);
    html += calendarTable(model);
    html += standingsTable(model);
    html += leagueSectionsHtml(model);
    html += chartSection(model);
    html += raceSections(model);
    html += driverSectionsHtml(model);
    return html + "</body>\n</html>\n";
}

}  // namespace page
