/*
 * Draws three full-screen reports through one shared frame, showReport, which takes the rows as a
 * callback: banner and header, rows, an optional note, a prompt that waits for a key, then the
 * race menu again. The qualifying grid comes from records held in the context, while race results
 * and standings are read line by line from the text reports named by the race tag, so those must
 * be written before their screens open. Standings longer than a page repeat the prompt and the
 * frame top from inside the row callback.
 */
#include "scoring/viewers.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "formats/fields.h"
#include "formats/result_files.h"
#include "platform/files.h"
#include "records/race_files.h"
#include "scoring/report_files.h"
#include "scoring/standings.h"
#include "screen/graphics.h"
#include "screen/menu_screen.h"
#include "screen/panels.h"

namespace scoring {

namespace {

using screen::Graphics;
using screen::HorizJustify;
using screen::VertJustify;

constexpr std::size_t reportLineBuffer = formats::reportLineBufferSize;
constexpr int valueDecimals = 3;

constexpr std::string_view qualifyingTitle = "Qualifying results for Race No ";
constexpr std::string_view raceViewTitle = "Race results for Race No ";
constexpr std::string_view standingsTitle = "Season standings after Race No ";
constexpr std::string_view pressAnyKey = "Press any key to continue";

constexpr int noteColour = screen::cyan;
constexpr int raceNoteY = 460;
constexpr int qualifyingNoteY = 455;
constexpr int promptY = 470;

// Qualifying rows: two grid positions a row.
constexpr int gridFirstY = 120;
// A row holds two positions and its index steps by two, so rows lie 16 pixels apart: index 4 gives
// y = 120 + 8 * 4 = 152.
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
// One step above the first row, because the row counter starts at 1: a full page runs from y 145
// to 425, above the prompt at 470.
constexpr int standingsBaseY = 135;
constexpr int standingsRowStep = 10;
constexpr int rowsPerPage = 29;
// The same length as the header text below, so the dashes span all its columns.
constexpr std::size_t ruleLength = 73;
constexpr std::string_view shortStandingsHeader =
    "Pos. #num  Driver                    points starts wins poles lcompl lled";

// A row as drawn: the line read without its last character (the line end, when it has one).
std::string_view rowText(std::string_view line) {
    return line.empty() ? line : line.substr(0, line.size() - 1);
}

// Colour 15, or 2 for the player's line; left/top.
void setRowLook(Graphics& g, bool isPlayer) {
    g.setColour(isPlayer ? screen::green : screen::white);
    g.setTextJustify(HorizJustify::Left, VertJustify::Top);
}

void drawFrameTop(korvant::Context& ctx, std::string_view title) {
    ctx.gfx.clearViewport();
    screen::drawBanner(ctx.gfx);
    screen::drawReportHeader(ctx.gfx, ctx.state, title);
}

// Restores the text settings saved before the header, in the order fonts then justification.
void restoreTextSettings(Graphics& g, const screen::TextSettings& saved) {
    g.setTextStyle(saved.font, saved.size);
    g.setTextJustify(saved.horiz, saved.vert);
}

void drawPromptAndWait(Graphics& g) {
    g.setColour(screen::yellow);
    screen::drawCentredLabel(g, promptY, pressAnyKey);
    g.getKey();
}

// The common frame: banner, header, the view's rows, the optional stored-to note, the prompt,
// one key, and the race menu screen again.
template <typename DrawRows>
void showReport(korvant::Context& ctx, std::string_view title, DrawRows drawRows,
                const std::string& note, int noteY) {
    drawFrameTop(ctx, title);
    // Taken after the frame top is drawn, so the note and prompt get the settings the header left,
    // whatever justification the rows set in between.
    const screen::TextSettings saved = ctx.gfx.textSettings();
    // The callback may wait for keys and redraw the frame top itself, as the standings do between
    // pages.
    drawRows();
    restoreTextSettings(ctx.gfx, saved);
    if (!note.empty()) {
        ctx.gfx.setColour(noteColour);
        screen::drawCentredLabel(ctx.gfx, noteY, note);
    }
    drawPromptAndWait(ctx.gfx);
    screen::drawMenuScreen(ctx.gfx, ctx.state);
}

std::string gridValueText(const korvant::DriverRecord& record, korvant::QualifyingMode mode) {
    if (mode == korvant::QualifyingMode::Time) {
        // Times are held in thousandths, so 83456 becomes 83.456; the divisor must stay a double,
        // or the fraction would be lost. Speeds go through unscaled.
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
    // Right justification lines up the last digits of 9 and 10 at endX. Left is set again
    // afterwards because drawNameAndValue places its text by the left edge.
    g.setTextJustify(HorizJustify::Right, VertJustify::Top);
    g.outTextXY(endX, y, std::to_string(position));
    g.setTextJustify(HorizJustify::Left, VertJustify::Top);
}

// The grid positions shown: the race's number of cars, never more than the grid holds (and
// the whole grid when the race sets no number).
std::size_t gridPositionsShown(const korvant::Context& ctx) {
    const std::size_t held = std::min(ctx.driverCount, ctx.qualifyingOrder.size());
    const int cars = ctx.state.race.carCount;
    // The cast is reached only for one car or more, so a negative count cannot turn into a huge
    // one. With 40 cars and 36 held, 36 are shown.
    return cars >= 1 ? std::min(static_cast<std::size_t>(cars), held) : held;
}

void drawGridRows(korvant::Context& ctx) {
    Graphics& g = ctx.gfx;
    const std::string& player = ctx.state.playerName;
    const korvant::QualifyingMode mode = ctx.state.qualifyingMode;
    const std::size_t n = gridPositionsShown(ctx);
    for (std::size_t i = 0; i < n; i += 2) {
        const int y = gridFirstY + gridYPerPosition * static_cast<int>(i);
        const korvant::DriverRecord& left = ctx.qualifyingOrder[i];
        g.setColour(screen::white);
        drawPositionEndingAt(g, leftPositionEndX, y, i + 1);
        // The number is already drawn, so on the left only the player's name and value turn green;
        // on the right the colour changes before the number, which turns green too.
        if (left.name == player) {
            g.setColour(screen::green);
        }
        drawNameAndValue(g, leftNameX, leftValueX, y, left, mode);

        g.setColour(screen::white);
        if (i + 1 >= n) {
            break;  // odd number of cars: the last row has its left cell only
        }
        const korvant::DriverRecord& right = ctx.qualifyingOrder[i + 1];
        if (right.name == player) {
            g.setColour(screen::green);
        }
        drawPositionEndingAt(g, rightPositionEndX, y, i + 2);
        drawNameAndValue(g, rightNameX, rightValueX, y, right, mode);
    }
}

platform::File openReport(const std::string& name) {
    return platform::File::open(name, platform::OpenKind::Read, platform::FileMode::Text);
}

void drawRaceRows(korvant::Context& ctx) {
    Graphics& g = ctx.gfx;
    platform::File file = openReport(korvant::raceReportName(ctx.state.raceTag));
    g.setColour(screen::white);
    std::string line;
    int k = 0;
    while (file.readLine(line, reportLineBuffer)) {
        if (!formats::isResultLine(line)) {
            continue;
        }
        const std::string_view row = rowText(line);
        // A report line is plain text with no separate name field, so the player is looked for
        // anywhere in the row, unlike the grid's exact name comparison.
        setRowLook(g, contains(row, ctx.state.playerName));
        g.outTextXY(rowX, raceFirstY + raceRowStep * k, row);
        // Counts drawn rows only, so skipped lines leave no gaps: the third result line is at y =
        // 110 + 9 * 2 = 128.
        ++k;
    }
}

void drawStandingsPageHeaders(korvant::Context& ctx) {
    drawFrameTop(ctx, standingsTitle);
    ctx.gfx.outTextXY(rowX, standingsHeaderY, shortStandingsHeader);
    ctx.gfx.outTextXY(rowX, standingsRuleY, std::string(ruleLength, '-'));
}

void drawStandingsRows(korvant::Context& ctx) {
    Graphics& g = ctx.gfx;
    platform::File file = openReport(korvant::standingsReportName(ctx.state.raceTag));
    g.setColour(screen::yellow);
    g.outTextXY(rowX, standingsHeaderY, formats::standingsColumnHeader);
    // The title lines must be passed over first, as each line read after this is drawn as a row
    // and counts towards the page.
    formats::skipLines(file, formats::standingsTitleLines, reportLineBuffer);
    std::string line;
    int n = 1;
    while (file.readLine(line, reportLineBuffer)) {
        const std::string_view row = rowText(line);
        setRowLook(g, contains(row, ctx.state.playerName));
        g.outTextXY(rowX, standingsBaseY + standingsRowStep * n, row);
        ++n;
        // True once the 29th row is drawn. The key then turns the page: the screen is cleared, the
        // shorter header and rule are drawn, and rows start again at y 145.
        if (n == rowsPerPage + 1) {
            drawPromptAndWait(g);
            drawStandingsPageHeaders(ctx);
            n = 1;
        }
    }
}

}  // namespace

std::string qualifyingValueText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    std::string shown(text);
    const std::size_t point = shown.find('.');
    if (point == std::string::npos) {
        // %g drops trailing zeros and a bare point, so 200.0 arrives as 200 and becomes 200.000.
        return shown + ".000";
    }
    const std::size_t decimals = shown.size() - point - 1;
    if (decimals > valueDecimals) {
        // %g has already rounded to six significant digits, and the cut works on that text:
        // 83.4567 becomes 83.456, but 123.4567 arrives as 123.457 and stays so.
        shown.resize(point + 1 + valueDecimals);
    } else {
        shown.append(valueDecimals - decimals, '0');
    }
    return shown;
}

void showQualifyingResults(korvant::Context& ctx) {
    const std::string note = "Qualify results were stored to '" +
                             korvant::qualifyingReportName(ctx.state.raceTag) +
                             "' file in Korvant directory";
    // Capturing by reference is sound here because showReport calls the lambda before it returns
    // and does not keep it.
    showReport(
        ctx, qualifyingTitle, [&] { drawGridRows(ctx); }, note, qualifyingNoteY);
}

void showRaceResults(korvant::Context& ctx) {
    const std::string note = "Race results were stored to '" +
                             korvant::raceReportName(ctx.state.raceTag) +
                             "' file in Korvant directory";
    showReport(
        ctx, raceViewTitle, [&] { drawRaceRows(ctx); }, note, raceNoteY);
}

void showSeasonStandings(korvant::Context& ctx) {
    // The empty note makes showReport skip that step, so the 0 for its height is not used.
    showReport(
        ctx, standingsTitle, [&] { drawStandingsRows(ctx); }, std::string(), 0);
}

}  // namespace scoring
