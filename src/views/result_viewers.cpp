#include "views/result_viewers.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "formats/result_files.h"
#include "records/race_files.h"
#include "scoring/report_text.h"
#include "screen/panels.h"
#include "views/menu_screen.h"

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
constexpr int gridYPerPosition = 8;
constexpr int leftPositionEndX = 50;
constexpr int leftNameX = 58;
constexpr int leftValueX = 225;
constexpr int rightPositionEndX = 350;
constexpr int rightNameX = 358;
constexpr int rightValueX = 525;

// Race rows, under a heading that names the columns the scoring reads.
constexpr int rowX = 20;
constexpr int raceHeadingY = 110;
constexpr int raceFirstY = 120;
constexpr int raceRowStep = 9;

// Standings rows, 29 to a page.
constexpr int standingsHeaderY = 115;
constexpr int standingsRuleY = 125;
constexpr int standingsBaseY = 135;
constexpr int standingsRowStep = 10;
constexpr int rowsPerPage = 29;
constexpr std::size_t ruleLength = 73;
constexpr std::string_view shortStandingsHeader =
    "Pos. #num  Driver                    points starts wins poles lcompl lled";
// A standings row is wider than the screen: the right arrow shows it this many characters
// further on, so that its last columns come into view, and the left arrow shows its start.
constexpr int standingsShiftColumns = 20;
constexpr int charWidth = 8;
constexpr int scrollHintY = 460;
constexpr std::string_view scrollHint = "Right arrow: the columns past the edge, left arrow: back";
constexpr int extendedKey = 0;
constexpr int rightArrowScan = 'M';
constexpr int leftArrowScan = 'K';

// A row as drawn: the line read without its last character (the line end, when it has one).
std::string_view rowText(std::string_view line) {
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
    g.setTextJustify(HorizJustify::Right, VertJustify::Top);
    g.outTextXY(endX, y, std::to_string(position));
    g.setTextJustify(HorizJustify::Left, VertJustify::Top);
}

// The grid positions shown: the race's number of cars, never more than the grid holds (and
// the whole grid when the race sets no number).
std::size_t gridPositionsShown(const korvant::SeasonState& state,
                               const korvant::DriverTable& grid) {
    const int cars = state.race.carCount;
    return cars >= 1 ? std::min(static_cast<std::size_t>(cars), grid.size()) : grid.size();
}

void drawGridRows(Graphics& g, const korvant::SeasonState& state,
                  const korvant::DriverTable& grid) {
    const std::string& player = state.playerName;
    const korvant::QualifyingMode mode = state.qualifyingMode;
    const std::size_t n = gridPositionsShown(state, grid);
    for (std::size_t i = 0; i < n; i += 2) {
        const int y = gridFirstY + gridYPerPosition * static_cast<int>(i);
        const korvant::DriverRecord& left = grid[i];
        g.setColour(white);
        drawPositionEndingAt(g, leftPositionEndX, y, i + 1);
        if (left.name == player) {
            g.setColour(green);
        }
        drawNameAndValue(g, leftNameX, leftValueX, y, left, mode);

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

// The heading over the race rows: each column's name where a result line holds it.
std::string raceHeading() {
    formats::ResultLine columns;
    std::string heading(formats::resultLineText(columns).size(), ' ');
    const auto put = [&](std::size_t column, std::string_view text) {
        heading.resize(std::max(heading.size(), column + text.size()), ' ');
        heading.replace(column, text.size(), text);
    };
    put(0, "Pos");
    put(5, "Car");
    put(9, "Grid");
    put(20, "Driver");
    put(53, "Laps");
    put(60, "Led");
    return heading;
}

void drawRaceRows(Graphics& g, const korvant::SeasonState& state,
                  const std::vector<std::string>& lines) {
    g.setColour(yellow);
    g.setTextJustify(HorizJustify::Left, VertJustify::Top);
    g.outTextXY(rowX, raceHeadingY, raceHeading());
    g.setColour(white);
    int k = 0;
    for (const std::string& line : lines) {
        if (!formats::isResultLine(line)) {
            continue;
        }
        const std::string_view row = rowText(line);
        setRowLook(g, scoring::contains(row, state.playerName));
        g.outTextXY(rowX, raceFirstY + raceRowStep * k, row);
        ++k;
    }
}

// The rows of one standings page, from `first`, at most rowsPerPage of them; drawn
// `shift` characters on (0 or standingsShiftColumns).
struct StandingsPage {
    std::size_t first = 0;
    std::size_t end = 0;
    bool isFirst = true;
};

void drawStandingsPage(Graphics& g, const korvant::SeasonState& state,
                       const std::vector<std::string>& lines, const StandingsPage& page,
                       int shift) {
    const int x = rowX - shift * charWidth;
    g.setColour(yellow);
    if (page.isFirst || shift != 0) {
        g.outTextXY(x, standingsHeaderY, formats::standingsColumnHeader);
    } else {
        g.outTextXY(rowX, standingsHeaderY, shortStandingsHeader);
        g.outTextXY(rowX, standingsRuleY, std::string(ruleLength, '-'));
    }
    int n = 1;
    for (std::size_t i = page.first; i < page.end; ++i, ++n) {
        const std::string_view row = rowText(lines[i]);
        setRowLook(g, scoring::contains(row, state.playerName));
        g.outTextXY(x, standingsBaseY + standingsRowStep * n, row);
    }
}

// Draws a page again from its frame up, `shift` characters on.
void redrawStandingsPage(Graphics& g, const korvant::SeasonState& state,
                         const std::vector<std::string>& lines, const StandingsPage& page,
                         int shift) {
    const TextSettings saved = g.textSettings();
    drawFrameTop(g, state, standingsTitle);
    drawStandingsPage(g, state, lines, page, shift);
    restoreTextSettings(g, saved);
}

// The prompt under a standings page and its key: the arrows move the page sideways and wait
// again; any other key ends the page.
void waitOnStandingsPage(Graphics& g, const korvant::SeasonState& state,
                         const std::vector<std::string>& lines, const StandingsPage& page) {
    int shift = 0;
    for (;;) {
        g.setColour(noteColour);
        drawCentredLabel(g, scrollHintY, scrollHint);
        g.setColour(yellow);
        drawCentredLabel(g, promptY, pressAnyKey);
        if (g.getKey() != extendedKey) {
            return;
        }
        const int scan = g.getKey();
        const int wanted = scan == rightArrowScan  ? standingsShiftColumns
                           : scan == leftArrowScan ? 0
                                                   : -1;
        if (wanted < 0) {
            return;
        }
        if (wanted != shift) {
            shift = wanted;
            redrawStandingsPage(g, state, lines, page, shift);
        }
    }
}

// The pages of the report's data lines: a new page after every 29 rows, also when no row is
// left for it.
std::vector<StandingsPage> standingsPages(const std::vector<std::string>& lines) {
    const auto titleLines = static_cast<std::size_t>(formats::standingsTitleLines);
    std::vector<StandingsPage> pages;
    std::size_t first = std::min(titleLines, lines.size());
    for (;;) {
        const std::size_t end = std::min(first + rowsPerPage, lines.size());
        pages.push_back({first, end, pages.empty()});
        if (end - first < static_cast<std::size_t>(rowsPerPage)) {
            return pages;
        }
        first = end;
    }
}

void showStandingsPages(Graphics& g, const korvant::SeasonState& state,
                        const std::vector<std::string>& lines) {
    const std::vector<StandingsPage> pages = standingsPages(lines);
    drawFrameTop(g, state, standingsTitle);
    const TextSettings saved = g.textSettings();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) {
            drawFrameTop(g, state, standingsTitle);
        }
        drawStandingsPage(g, state, lines, pages[p], 0);
        if (p + 1 == pages.size()) {
            restoreTextSettings(g, saved);
        }
        waitOnStandingsPage(g, state, lines, pages[p]);
    }
    drawMenuScreen(g, state);
}

}  // namespace

std::string qualifyingValueText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    std::string shown(text);
    const std::size_t point = shown.find('.');
    if (point == std::string::npos) {
        return shown + ".000";
    }
    const std::size_t decimals = shown.size() - point - 1;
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
    showStandingsPages(g, state, lines);
}

}  // namespace screen
