/*
 * Builds a small season on disk for the page tests and takes the finished page apart again. The
 * text builders turn finishes, grids and driver totals into the reports and the database, and
 * SeasonFolder::write puts them in the folder together with calendar, settings and roster. The
 * readers find tables and chart lines in the HTML by plain text search, so they depend on the
 * exact spelling of tags and attributes. Results, grids and totals are written out separately by
 * hand and have to agree: a change in race() needs the matching change in the grids and in
 * databaseAfterRace3().
 */
#include "page/season_fixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/record_lines.h"
#include "testkit/crlf_text.h"
#include "testkit/scratch_folder.h"

namespace page_test {
namespace {

using testing_support::withCrLf;

// printf formatting into a std::string. Strings have to be passed as c_str(), since the values go
// straight to snprintf, and a result longer than 511 characters is cut off.
template <typename... Values>
std::string format(const char* pattern, Values... values) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

// Returns the text after the first open at or behind from, up to the next close. Without open the
// result is empty and end is left untouched; without close the result runs to the end of the text.
std::string between(const std::string& text, std::size_t from, const std::string& open,
                    const std::string& close, std::size_t* end = nullptr) {
    const std::size_t a = text.find(open, from);
    if (a == std::string::npos) {
        return {};
    }
    const std::size_t b = text.find(close, a + open.size());
    if (end) {
        *end = b;
    }
    return text.substr(a + open.size(), b - a - open.size());
}

// Drops the tags and keeps the text between them. Entities are not decoded, so an expected cell
// has to be written with &amp; or &#39; where the page has them.
std::string withoutTags(const std::string& html) {
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            text += c;
        }
    }
    return text;
}

}  // namespace

// Sets each field at a fixed column counted from 0. The name starts at 20 and the laps at 54,
// which leaves 34 columns for the name.
std::string resultLine(const Finish& f) {
    std::string line;
    testing_support::putAt(line, 0, " " + std::to_string(f.position));
    testing_support::putAt(line, 4, "#" + std::to_string(f.car));
    testing_support::putAt(line, 9, std::to_string(f.start));
    testing_support::putAt(line, 20, f.name);
    testing_support::putAt(line, 54, std::to_string(f.laps));
    testing_support::putAt(line, 60, std::to_string(f.led));
    testing_support::putAt(line, 66, "Running");
    return line;
}

// The heading is written with its line ends already in place, the last one being \n\r, so only the
// simulator's part goes through withCrLf. The race number has two digits, 01 for race 1.
std::string raceReport(int race, const std::string& eventName, const std::string& track,
                       const std::vector<Finish>& finishes) {
    const std::string tag = format("%02d", race);
    std::string text = "\t\t\tRace results:\r\n\t\tRace No " + tag + " at '" + eventName + "' ('" +
                       track + "' track)\n\r";
    std::string simulator = "Indycar 2 race results\nRace " + tag + "  track " + track +
                            "\n\nPos  # Car St         Driver                            Laps  "
                            "Led  Status\n";
    for (const Finish& f : finishes) {
        simulator += resultLine(f) + "\n";
    }
    return text + withCrLf(simulator);
}

std::string qualifyingReport(int race, const std::string& track,
                             const std::vector<GridEntry>& grid) {
    // The first entry decides the layout for the whole grid: a speed above 0 gives the speed and
    // time columns, 0 gives the time alone. An empty grid counts as time only and yields just the
    // headings.
    const bool speedMode = !grid.empty() && grid[0].speed > 0;
    std::string text =
        format("\t\tQualifying order in Race No %02d at %s track\n\n", race, track.c_str());
    text += speedMode ? "Pos.  Driver                                qual_speed    qual_time\n" +
                            std::string(69, '-') + "\n"
                      : "Pos.  Driver                                qual_time\n" +
                            std::string(53, '-') + "\n";
    for (std::size_t k = 0; k < grid.size(); ++k) {
        text +=
            format("%-2d     %-25s              ", static_cast<int>(k + 1), grid[k].name.c_str());
        if (speedMode) {
            // A speed below 100 gets a blank in front to keep the column straight: 98.0 becomes "
            // 98.000", as wide as "201.500". The width 3 in the pattern pads nothing, because
            // three decimals already take more.
            text += format(grid[k].speed >= 100.0 ? "%3.3f" : " %3.3f", grid[k].speed);
            text += format("       %3.3f\n", grid[k].seconds);
        } else {
            text += format(" %3.3f\n", grid[k].seconds);
        }
    }
    return withCrLf(text);
}

// One line for each driver, in the order given and without a heading. The fields are padded on the
// right, so a value wider than its field pushes the rest of the line along and is not cut.
std::string databaseText(const std::vector<Season>& drivers) {
    std::string text;
    for (const Season& s : drivers) {
        text += format("%-4d %-2d %-25s %-5d %-5d %-2d %-2d %-2d %-2d %-2d %-2d %-2d\n", s.points,
                       s.car, s.name.c_str(), s.lcompl, s.lled, s.starts, s.wins, s.poles, s.top5,
                       s.top10, s.best, s.worst);
    }
    return withCrLf(text);
}

// Race 1: Bo wins from pole and leads most: 20 + 1 + 1 = 22; Ann 16, Cy 14, Di 12.
// Race 2: Ann wins from pole, she and Di share the most laps led: Ann 20 + 1 + 1 = 22,
//         Di 16 + 1 = 17, Bo 14, Cy 12.
// Race 3: Cy does not race, Ed is new. Di wins and leads most: 20 + 1 = 21; Ed from pole
//         16 + 1 = 17; Ann 14, Bo 12.
std::vector<Finish> SeasonFolder::race(int number) const {
    switch (number) {
        case 1:
            return {{1, 3, 1, "Bo Rivers", 50, 30},
                    {2, 7, 3, playerName, 50, 10},
                    {3, 12, 2, thirdDriver, 50, 0},
                    {4, 5, 4, "Di Nguyen", 48, 0}};
        case 2:
            return {{1, 7, 1, playerName, 50, 25},
                    {2, 5, 2, "Di Nguyen", 50, 25},
                    {3, 3, 4, "Bo Rivers", 50, 0},
                    {4, 12, 3, thirdDriver, 50, 0}};
        // Race 3, and also the answer for any other number.
        default:
            return {{1, 5, 2, "Di Nguyen", 50, 40},
                    {2, 21, 1, "Ed Newman", 50, 5},
                    {3, 7, 3, playerName, 50, 0},
                    {4, 3, 4, "Bo Rivers", 50, 0}};
    }
}

// Totals: Bo 22 + 14 + 12 = 48, Ann 16 + 22 + 14 = 52, Cy 14 + 12 = 26, Di 12 + 17 + 21 = 50,
// Ed 17. The database keeps the order of race 1's points (Bo, Ann, Cy, Di), Ed appended.
std::vector<Season> SeasonFolder::databaseAfterRace3() const {
    // The laps are sums over race() too: Di completed 48 + 50 + 50 = 148 and led 0 + 25 + 40 = 65,
    // Ann led 10 + 25 + 0 = 35. Cy, with two starts, has 100 laps.
    return {{48, 3, "Bo Rivers", 150, 30, 3, 1, 1, 3, 3, 1, 4},
            {52, 7, playerName, 150, 35, 3, 1, 1, 3, 3, 1, 3},
            {26, 12, thirdDriver, 100, 0, 2, 0, 0, 2, 2, 3, 4},
            {50, 5, "Di Nguyen", 148, 65, 3, 1, 0, 3, 3, 1, 4},
            {17, 21, "Ed Newman", 50, 5, 1, 0, 1, 1, 1, 2, 2}};
}

void SeasonFolder::writeFile(const std::string& name, const std::string& bytes) const {
    testing_support::writeFile(folder / name, bytes);
}

// A file that does not exist is no error here; other failures throw.
void SeasonFolder::remove(const std::string& name) const {
    std::filesystem::remove(folder / name);
}

// Writes a season of four races with three scored. A test that wants a different file calls
// writeFile or remove afterwards, as this would overwrite the change.
void SeasonFolder::write() const {
    writeFile(
        "korvant.cal",
        withCrLf("4\n No Event name           Track      Cars  AI     Real   TypeA TypeB Dir\n"
                 "  1 Grand Prix of Miami  miami       26    100    100    5    1   E\n"
                 "  2 Gold Coast IndyCar   surfers     26    98     100    5    1   NE\n"
                 "  3 Phoenix 200          phoenix     24    102    100    3    2   N\n"
                 "  4 Long Beach GP        longbch     26    100    100    5    1   SW\n"));
    // Race 4 is next: byte 84. The simulator path is relative to the season folder.
    const std::string path = "..\\sim\\indy.exe";
    // The second byte is the length of the path, 15, which tells where it ends.
    writeFile("korvant.ini", std::string(1, char(84)) + char(path.size()) + path);
    // Only cars 7 and 3 are in the roster. Its names are joined with an underscore, where the
    // reports have a blank.
    const std::string roster = testing_support::rosterText(
        {testing_support::driverLine(7, {90, 90, 90, 90, 90, 90, 90, 90}, "Ann_Player"),
         testing_support::driverLine(3, {80, 80, 80, 80, 80, 80, 80, 80}, "Bo_Rivers")});
    // Goes beside the season folder, into the same sim folder that the path in korvant.ini names.
    testing_support::writeFile(folder / ".." / "sim" / "cars" / "wvydh78" / "drivers2.txt", roster);

    const char* events[] = {"Grand Prix of Miami", "Gold Coast IndyCar", "Phoenix 200"};
    const char* tracks[] = {"miami", "surfers", "phoenix"};
    // Race r takes entry r - 1 of both arrays, whose names repeat the calendar's. Race 4 gets no
    // report, as it is still to be run.
    for (int r = 1; r <= 3; ++r) {
        writeFile(format("%02drace.stn", r), raceReport(r, events[r - 1], tracks[r - 1], race(r)));
    }
    // The order of each grid matches the start numbers in race(). Speed times seconds is about
    // 7200 in every entry with a speed (180.0 * 40.0), so change both together. This grid has
    // speeds on both sides of 100, which covers both paddings.
    writeFile("01qual_r.stn", qualifyingReport(1, "miami",
                                               {{"Bo Rivers", 201.5, 35.733},
                                                {thirdDriver, 199.25, 36.133},
                                                {playerName, 99.5, 72.361},
                                                {"Di Nguyen", 98.0, 73.469}}));
    writeFile("02qual_r.stn", qualifyingReport(2, "surfers",
                                               {{playerName, 180.0, 40.0},
                                                {"Di Nguyen", 179.5, 40.111},
                                                {thirdDriver, 170.0, 42.353},
                                                {"Bo Rivers", 160.0, 45.0}}));
    // Speeds of 0 select the report with times alone.
    writeFile("03qual_r.stn", qualifyingReport(3, "phoenix",
                                               {{"Ed Newman", 0, 20.5},
                                                {"Di Nguyen", 0, 20.625},
                                                {playerName, 0, 20.75},
                                                {"Bo Rivers", 0, 21.0}}));
    writeFile("korvant.pts", databaseText(databaseAfterRace3()));
}

std::string readPage(const std::filesystem::path& folder) {
    return testing_support::readFile(folder / "season.html");
}

// Returns the body rows of the first table at or after the anchor, and nothing if the anchor is
// missing. Rows with a <th cell are taken for headings and skipped.
std::vector<TableRow> tableRows(const std::string& html, const std::string& anchor) {
    std::vector<TableRow> rows;
    const std::size_t start = html.find(anchor);
    if (start == std::string::npos) {
        return rows;
    }
    // The anchor may stand in the table's own tag.
    const std::string table = between(html, html.rfind('<', start), "<table", "</table>");
    std::size_t at = 0;
    while ((at = table.find("<tr", at)) != std::string::npos) {
        const std::size_t end = table.find("</tr>", at);
        const std::string row = table.substr(at, end - at);
        at = end;
        if (row.find("<th") != std::string::npos) {
            continue;
        }
        TableRow parsed;
        parsed.player = row.rfind("<tr class=\"player\"", 0) == 0;
        std::size_t cellAt = 0;
        while ((cellAt = row.find("<td", cellAt)) != std::string::npos) {
            // The cell's text starts after the > of its own tag, whatever attributes the tag has.
            const std::size_t open = row.find('>', cellAt) + 1;
            const std::size_t close = row.find("</td>", open);
            parsed.cells.push_back(withoutTags(row.substr(open, close - open)));
            cellAt = close;
        }
        rows.push_back(std::move(parsed));
    }
    return rows;
}

std::vector<ChartLine> chartLines(const std::string& html) {
    std::vector<ChartLine> lines;
    std::size_t at = 0;
    while ((at = html.find("<polyline class=\"series\"", at)) != std::string::npos) {
        ChartLine line;
        line.driver = between(html, at, "data-driver=\"", "\"");
        std::istringstream values(between(html, at, "data-points=\"", "\""));
        // Reads whole numbers separated by blanks and stops at the first thing that is not a
        // number.
        for (int v; values >> v;) {
            line.points.push_back(v);
        }
        lines.push_back(std::move(line));
        // Moves past the start of this polyline; otherwise find would return the same one for
        // ever.
        ++at;
    }
    return lines;
}

}  // namespace page_test
