/*
 * Draws three modal report views: the qualifying grid, the race results and the season standings.
 * The viewers at the end of the file pass showReport a callback that draws their rows; showReport
 * puts the banner and header above them and the prompt below, waits for a key and draws the menu
 * screen again. Rows sit at fixed pixel positions, and the player's entry is picked out in green.
 * The standings callback also waits for keys of its own, since it splits its rows into pages.
 */
#include "screen/result_viewers.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "formats/result_files.h"
#include "records/race_files.h"
#include "scoring/report_text.h"
#include "screen/menu_screen.h"
#include "screen/panels.h"

namespace screen {

namespace {

constexpr int valueDecimals = 3;

constexpr std::string_view qualifyingTitle = "Qualifying results for Race No ";
constexpr std::string_view raceViewTitle = "Race results for Race No ";
constexpr std::string_view standingsTitle = "Season standings after Race No ";
constexpr std::string_view pressAnyKey = "Press any key to continue";

constexpr int noteColour = cyan;
constexpr int raceNoteY = 460;
constexpr int qualifyingNoteY = 455;
constexpr int promptY = 470;

// Qualifying rows: two grid positions a row.
constexpr int gridFirstY = 120;
// The loop index goes up by 2 a row, so rows lie 16 pixels apart: position 3 has index 2 and is
// drawn at 120 + 8 * 2 = 136.
constexpr int gridYPerPosition = 8;
constexpr int leftPositionEndX = 50;
constexpr int leftNameX = 58;
constexpr int leftValueX = 225;
constexpr int rightPositionEndX = 350;
constexpr int rightNameX = 358;
constexpr int rightValueX = 525;

// Race rows.
constexpr int rowX = 20;
constexpr int raceFirstY = 110;
constexpr int raceRowStep = 9;

// Standings rows, 29 to a page.
constexpr int standingsHeaderY = 115;
constexpr int standingsRuleY = 125;
constexpr int standingsBaseY = 135;
constexpr int standingsRowStep = 10;
// Rows count from 1, so a full page runs from y = 145 to 135 + 10 * 29 = 425, which stays above
// the prompt at 470.
constexpr int rowsPerPage = 29;
// The number of characters in shortStandingsHeader; change the two together.
constexpr std::size_t ruleLength = 73;
constexpr std::string_view shortStandingsHeader =
    "Pos. #num  Driver                    points starts wins poles lcompl lled";

// A row as drawn: the line read without its last character (the line end, when it has one).
std::string_view rowText(std::string_view line) {
    // The result is a view into the caller's string, so it must not outlive the line it came from.
    return line.empty() ? line : line.substr(0, line.size() - 1);
}

// Colour 15, or 2 for the player's line; left/top.
void setRowLook(Graphics& g, bool isPlayer) {
    g.setColour(isPlayer ? green : white);
    g.setTextJustify(HorizJustify::Left, VertJustify::Top);
}

void drawFrameTop(Graphics& g, const korvant::SeasonState& state, std::string_view title) {
    g.clearViewport();
    drawBanner(g);
    drawReportHeader(g, state, title);
}

// Restores the text settings saved before the header, in the order fonts then justification.
void restoreTextSettings(Graphics& g, const TextSettings& saved) {
    g.setTextStyle(saved.font, saved.size);
    g.setTextJustify(saved.horiz, saved.vert);
}

void drawPromptAndWait(Graphics& g) {
    g.setColour(yellow);
    drawCentredLabel(g, promptY, pressAnyKey);
    g.getKey();
}

// The common frame: banner, header, the view's rows, the optional stored-to note, the prompt,
// one key, and the race menu screen again.
template <typename DrawRows>
void showReport(Graphics& g, const korvant::SeasonState& state, std::string_view title,
                DrawRows drawRows, const std::string& note, int noteY) {
    drawFrameTop(g, state, title);
    // Read after the frame top is drawn, so the note and the prompt get the settings the header
    // left, whatever font or justification the rows choose in between.
    const TextSettings saved = g.textSettings();
    drawRows();
    restoreTextSettings(g, saved);
    if (!note.empty()) {
        g.setColour(noteColour);
        drawCentredLabel(g, noteY, note);
    }
    drawPromptAndWait(g);
    drawMenuScreen(g, state);
}

std::string gridValueText(const korvant::DriverRecord& record, korvant::QualifyingMode mode) {
    // The stored time is in thousandths of the unit shown: 61234 is drawn as 61.234. The speed is
    // used as it is.
    if (mode == korvant::QualifyingMode::Time) {
        return qualifyingValueText(record.qual_time / 1000.0);
    }
    return qualifyingValueText(record.qual_speed);
}

// One grid cell after its position number: the name and the value in the current colour.
void drawNameAndValue(Graphics& g, int nameX, int valueX, int y,
                      const korvant::DriverRecord& record, korvant::QualifyingMode mode) {
    g.outTextXY(nameX, y, record.name);
    g.outTextXY(valueX, y, gridValueText(record, mode));
}

void drawPositionEndingAt(Graphics& g, int endX, int y, std::size_t position) {
    // Right justification lines up the last digits of one- and two-digit positions. Left is put
    // back at once because the name and value drawn next are placed by their left edge.
    g.setTextJustify(HorizJustify::Right, VertJustify::Top);
    g.outTextXY(endX, y, std::to_string(position));
    g.setTextJustify(HorizJustify::Left, VertJustify::Top);
}

// The grid positions shown: the race's number of cars, never more than the grid holds (and
// the whole grid when the race sets no number).
std::size_t gridPositionsShown(const korvant::SeasonState& state,
                               const korvant::DriverTable& grid) {
    const int cars = state.race.carCount;
    // The count is tested as an int before the cast, since a negative one would turn into a huge
    // size_t. With 26 cars and a grid of 30 this gives 26; with 0 cars it gives 30.
    return cars >= 1 ? std::min(static_cast<std::size_t>(cars), grid.size()) : grid.size();
}

void drawGridRows(Graphics& g, const korvant::SeasonState& state,
                  const korvant::DriverTable& grid) {
    const std::string& player = state.playerName;
    const korvant::QualifyingMode mode = state.qualifyingMode;
    const std::size_t n = gridPositionsShown(state, grid);
    // Index i is the left cell and i + 1 the right one. With 5 cars i takes 0, 2 and 4, and the
    // last row shows position 5 alone.
    for (std::size_t i = 0; i < n; i += 2) {
        const int y = gridFirstY + gridYPerPosition * static_cast<int>(i);
        const korvant::DriverRecord& left = grid[i];
        g.setColour(white);
        drawPositionEndingAt(g, leftPositionEndX, y, i + 1);
        if (left.name == player) {
            g.setColour(green);
        }
        drawNameAndValue(g, leftNameX, leftValueX, y, left, mode);

        // Keeps the player's green in the left cell from running on into the right one.
        g.setColour(white);
        if (i + 1 >= n) {
            break;  // odd number of cars: the last row has its left cell only
        }
        const korvant::DriverRecord& right = grid[i + 1];
        if (right.name == player) {
            g.setColour(green);
        }
        drawPositionEndingAt(g, rightPositionEndX, y, i + 2);
        drawNameAndValue(g, rightNameX, rightValueX, y, right, mode);
    }
}

void drawRaceRows(Graphics& g, const korvant::SeasonState& state,
                  const std::vector<std::string>& lines) {
    g.setColour(white);
    int k = 0;
    for (const std::string& line : lines) {
        // Skipped lines do not advance k, so the drawn rows stay 9 pixels apart without gaps,
        // wherever other lines stand in the report.
        if (!formats::isResultLine(line)) {
            continue;
        }
        const std::string_view row = rowText(line);
        // The report is plain text here, so the player's row is found by searching it for the
        // name, where the grid compares the name field of a record.
        setRowLook(g, scoring::contains(row, state.playerName));
        g.outTextXY(rowX, raceFirstY + raceRowStep * k, row);
        ++k;
    }
}

// Starts every page after the first: the frame is drawn afresh over the old rows, then the short
// column header and a rule.
void drawStandingsPageHeaders(Graphics& g, const korvant::SeasonState& state) {
    drawFrameTop(g, state, standingsTitle);
    g.outTextXY(rowX, standingsHeaderY, shortStandingsHeader);
    g.outTextXY(rowX, standingsRuleY, std::string(ruleLength, '-'));
}

void drawStandingsRows(Graphics& g, const korvant::SeasonState& state,
                       const std::vector<std::string>& lines) {
    g.setColour(yellow);
    g.outTextXY(rowX, standingsHeaderY, formats::standingsColumnHeader);
    const auto titleLines = static_cast<std::size_t>(formats::standingsTitleLines);
    int n = 1;
    // Starts past the report's own title lines, which the screen header replaces; a report with no
    // more lines than that draws no rows.
    for (std::size_t i = titleLines; i < lines.size(); ++i) {
        const std::string_view row = rowText(lines[i]);
        setRowLook(g, scoring::contains(row, state.playerName));
        g.outTextXY(rowX, standingsBaseY + standingsRowStep * n, row);
        ++n;
        // After the 29th row n is 30: the page is held until a key is pressed, the next one gets
        // its headers, and n returns to 1, so the 30th row lands at y = 145 again. The prompt
        // under the last page comes from showReport.
        if (n == rowsPerPage + 1) {
            drawPromptAndWait(g);
            drawStandingsPageHeaders(g, state);
            n = 1;
        }
    }
}

}  // namespace

// Gives three decimals by working on the text: %g yields at most six significant digits without
// trailing zeros, and the result is then cut or padded. So 100 becomes 100.000, 221.5 becomes
// 221.500, and 98.76543 is first 98.7654 and then 98.765.
std::string qualifyingValueText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    std::string shown(text);
    const std::size_t point = shown.find('.');
    if (point == std::string::npos) {
        return shown + ".000";
    }
    const std::size_t decimals = shown.size() - point - 1;
    // Extra digits are cut off, not rounded.
    if (decimals > valueDecimals) {
        shown.resize(point + 1 + valueDecimals);
    } else {
        shown.append(valueDecimals - decimals, '0');
    }
    return shown;
}

void showQualifyingResults(Graphics& g, const korvant::SeasonState& state,
                           const korvant::DriverTable& grid) {
    const std::string note = "Qualify results were stored to '" +
                             korvant::qualifyingReportName(state.raceTag) +
                             "' file in Korvant directory";
    showReport(
        g, state, qualifyingTitle, [&] { drawGridRows(g, state, grid); }, note, qualifyingNoteY);
}

void showRaceResults(Graphics& g, const korvant::SeasonState& state,
                     const std::vector<std::string>& lines) {
    const std::string note = "Race results were stored to '" +
                             korvant::raceReportName(state.raceTag) + "' file in Korvant directory";
    showReport(
        g, state, raceViewTitle, [&] { drawRaceRows(g, state, lines); }, note, raceNoteY);
}

void showSeasonStandings(Graphics& g, const korvant::SeasonState& state,
                         const std::vector<std::string>& lines) {
    // The empty note makes showReport leave the note out, so the 0 passed as its row is not used.
    showReport(
        g, state, standingsTitle, [&] { drawStandingsRows(g, state, lines); }, std::string(), 0);
}

}  // namespace screen
