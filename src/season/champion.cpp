/*
 * Works out a season's result from the text of the last race's standings report and shows it in a
 * box. seasonOutcome takes the first named row as the champion and counts named rows to find the
 * player's place; showSeasonChampion gives it the report's lines and words the result. The season
 * state is only read, and without a champion no box appears.
 */
#include "season/champion.h"

#include "formats/result_files.h"
#include "formats/simulator_setup.h"
#include "formats/text_lines.h"
#include "platform/text.h"
#include "records/race_files.h"
#include "scoring/league_standings.h"
#include "screen/panels.h"

namespace korvant {
namespace {

// A standings row: the position, the car, the name in 25 columns from column 11, the points
// from column 39.
constexpr std::size_t rowNameColumn = 11;
// Columns count from 0, so the name takes 11 to 35, with three columns left before the points.
constexpr std::size_t rowNameWidth = 25;
constexpr std::size_t rowPointsColumn = 39;

std::string rowName(std::string_view row) {
    if (row.size() <= rowNameColumn) {
        return {};
    }
    std::string_view name = row.substr(rowNameColumn, rowNameWidth);
    // Two blanks in a row end the name, so single blanks inside it are kept. Without such a pair
    // the whole field stays, and the loop below drops a last blank.
    name = name.substr(0, name.find("  "));
    while (!name.empty() && platform::isBlank(static_cast<unsigned char>(name.back()))) {
        name.remove_suffix(1);
    }
    return std::string(name);
}

int rowPoints(std::string_view row) {
    return static_cast<int>(platform::parseDecimalAt(row, rowPointsColumn));
}

}  // namespace

std::optional<SeasonOutcome> seasonOutcome(const std::vector<std::string>& standingsLines,
                                           const std::string& playerName) {
    std::optional<SeasonOutcome> outcome;
    int place = 0;
    for (std::size_t i = formats::standingsTitleLines; i < standingsLines.size(); ++i) {
        const std::string name = rowName(standingsLines[i]);
        if (name.empty()) {
            continue;
        }
        // Only named rows are counted and the printed position is not read: with an empty row
        // between the first two drivers, the second still gets place 2.
        ++place;
        if (!outcome) {
            outcome = SeasonOutcome{name, rowPoints(standingsLines[i])};
        }
        // Place 0 doubles as "not found yet", so the first matching row wins and a later row of
        // the same name changes nothing.
        if (!playerName.empty() && name == playerName && outcome->playerPlace == 0) {
            outcome->playerPlace = place;
            outcome->playerPoints = rowPoints(standingsLines[i]);
        }
    }
    return outcome;
}

void showSeasonChampion(screen::Graphics& gfx, const Context& ctx, std::string playerName) {
    const SeasonState& s = ctx.state;
    if (s.raceCount < 1) {
        return;
    }
    if (playerName.empty()) {
        playerName = formats::roster::playerName(
            formats::readTextLines(s.rosterPath, lineBufferSize, formats::roster::playerLineNumber)
                .lines);
    }
    const std::string report = ownFile(s, standingsReportName(twoDigits(s.raceCount)));
    const std::optional<SeasonOutcome> outcome = seasonOutcome(
        formats::readTextLines(report, formats::reportLineBufferSize).lines, playerName);
    if (!outcome) {
        return;
    }
    const std::string points = " with " + std::to_string(outcome->championPoints) + " points";
    // Place 1 is the row the champion was taken from, so the champion's name is then the player's
    // own.
    const bool playerWon = outcome->playerPlace == 1;
    const std::string first =
        playerWon ? "The season is over: you are the champion" + points + " !!!"
                  : "The season is over: " + outcome->champion + " is the champion" + points + " !";
    const std::string second = playerWon ? "Congratulations, " + outcome->champion + " !"
                               : outcome->playerPlace == 0
                                   ? std::string("Your driver is not in the final standings")
                                   : "You finished " + scoring::ordinal(outcome->playerPlace) +
                                         " with " + std::to_string(outcome->playerPoints) +
                                         " points";
    screen::showMessageBox(gfx, "Info !!", screen::black, first, second,
                           "Press any key to continue");
}

}  // namespace korvant
