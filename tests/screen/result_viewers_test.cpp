// The three report screens read off the headless screen: where each row stands, its colour,
// the player's green line, the pairs of the grid, the standings' pages and the closing prompt.
#include "views/result_viewers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/result_files.h"
#include "formats/text_lines.h"
#include "screen/screen_fixture.h"
#include "support/screen_probe.h"
#include "support/test_names.h"
#include "testkit/scratch_folder.h"

namespace {

using testing_support::areaIs;
using testing_support::countColour;
using testing_support::findTextRow;
using testing_support::textAt;

constexpr int promptY = 470;
constexpr std::string_view prompt = "Press any key to continue";

korvant::DriverRecord driver(const std::string& name, float speed, std::uint32_t time = 0) {
    korvant::DriverRecord record;
    record.name = name;
    record.qual_speed = speed;
    record.qual_time = time;
    return record;
}

class ViewerTest : public screen_tests::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        korvant::SeasonState& s = state;
        s.raceNumber = 3;
        s.raceTag = "03";
        s.race.eventName = "Indy 500";
        s.race.trackName = "indy";
        s.playerName = "Demo Player";
    }

    void setGrid(const std::vector<korvant::DriverRecord>& records) {
        grid = records;
        state.race.carCount = static_cast<int>(records.size());
    }

    // A report of the folder's as the season's steps read it for its view.
    static std::vector<std::string> reportLines(const std::string& name) {
        return formats::readTextLines(name, formats::reportLineBufferSize).lines;
    }

    // The screen at the last key the view waited for.
    const screen::Graphics& lastShot() { return shot(presenter.screens.size() - 1); }

    testing_support::TempFolder folder;
    korvant::SeasonState state;
    korvant::DriverTable grid;
};

// A grid cell: the position number ending at x 50 (left) or 350 (right) in its colour, the
// name and the value at their columns in theirs.
void expectCell(const screen::Graphics& s, int y, int position, int positionColour,
                const std::string& name, const std::string& value, int rowColour) {
    const bool left = position % 2 == 1;
    const std::string number = std::to_string(position);
    const int numberX = (left ? 50 : 350) - 8 * static_cast<int>(number.size());
    EXPECT_EQ(textAt(s, numberX, y, positionColour, static_cast<int>(number.size())), number)
        << name;
    EXPECT_EQ(textAt(s, left ? 58 : 358, y, rowColour, static_cast<int>(name.size())), name);
    EXPECT_EQ(textAt(s, left ? 225 : 525, y, rowColour, static_cast<int>(value.size())), value);
}

struct ValueCase {
    double value;
    std::string text;
};

TEST(QualifyingValueText, GeneralFormatThenThreeDecimalsCut) {
    const std::vector<ValueCase> cases = {
        {215.0, "215.000"},       // a whole number gets ".000"
        {215.5, "215.500"},       // one decimal padded
        {41.25, "41.250"},        // two decimals padded
        {38.12345, "38.123"},     // %g gives 38.1235, then cut, not rounded
        {41.3879, "41.387"},      // cut, not rounded to 41.388
        {99.9999996, "100.000"},  // %g rounds to 6 significant digits first
        {0.0, "0.000"},          {70.123, "70.123"},
        {1234567.0, "1.234"},  // %g's exponent form is cut like any other text
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(screen::qualifyingValueText(c.value), c.text) << c.value;
    }
}

TEST_F(ViewerTest, QualifyingGridInPairsWithThePlayerGreenOnTheRight) {
    setGrid({driver("Marco Vellani", 217.5f), driver("Demo Player", 215.0f),
             driver("Tom Harwick", 214.25f), driver("Lucas Brenner", 99.5f),
             driver("Ryan Caldwell", 38.12345f)});
    presenter.pushKey(' ');

    screen::showQualifyingResults(g, state, grid);

    ASSERT_EQ(presenter.screens.size(), 1u);
    const screen::Graphics& s = lastShot();
    // Row 1 at y 120: positions 1 and 2. The player in the right cell: all of it green.
    expectCell(s, 120, 1, screen::white, "Marco Vellani", "217.500", screen::white);
    expectCell(s, 120, 2, screen::green, "Demo Player", "215.000", screen::green);
    EXPECT_EQ(countColour(s, 300, 120, 639, 127, screen::white), 0);
    // Row 2 at y 136.
    expectCell(s, 136, 3, screen::white, "Tom Harwick", "214.250", screen::white);
    expectCell(s, 136, 4, screen::white, "Lucas Brenner", "99.500", screen::white);
    // Five cars: the last row holds its left cell only.
    expectCell(s, 152, 5, screen::white, "Ryan Caldwell", "38.123", screen::white);
    EXPECT_EQ(countColour(s, 300, 152, 639, 159, screen::white), 0);
    EXPECT_EQ(countColour(s, 0, 168, 639, 440, screen::white), 0);  // no further rows

    EXPECT_EQ(findTextRow(s, 455, screen::cyan),
              "Qualify results were stored to '03qual_r.stn' file in Korvant directory");
    EXPECT_EQ(findTextRow(s, promptY, screen::yellow), prompt);
    // After the key the race menu screen is back, item 0 selected.
    EXPECT_EQ(g.pixel(21, 131), screen::lightCyan);
}

TEST_F(ViewerTest, PlayerOnTheLeftKeepsAWhitePositionAndTimesShowSeconds) {
    state.qualifyingMode = korvant::QualifyingMode::Time;
    setGrid({driver("Demo Player", 0.0f, 41387), driver("Marco Vellani", 0.0f, 70123)});
    presenter.pushKey('x');

    screen::showQualifyingResults(g, state, grid);

    const screen::Graphics& s = lastShot();
    expectCell(s, 120, 1, screen::white, "Demo Player", "41.387", screen::green);
    EXPECT_EQ(countColour(s, 0, 120, 300, 127, screen::white),
              countColour(s, 34, 120, 50, 127, screen::white));  // only the number is white
    expectCell(s, 120, 2, screen::white, "Marco Vellani", "70.123", screen::white);
}

TEST_F(ViewerTest, GridShowsNoMoreThanItHolds) {
    setGrid({driver("Marco Vellani", 217.5f), driver("Demo Player", 215.0f)});
    state.race.carCount = 26;  // the roster had fewer drivers than the race's cars
    presenter.pushKey(' ');

    screen::showQualifyingResults(g, state, grid);

    EXPECT_EQ(countColour(lastShot(), 0, 136, 639, 440, screen::white), 0);
}

TEST_F(ViewerTest, RaceRowsAreTheResultLinesWithThePlayerGreen) {
    testing_support::writeFile(folder / "03race.stn",
                               "\t\t\tRace results:\r\n"
                               "\t\tRace No 03 at 'Indy 500' ('indy' track)\n\r"
                               "Indycar 2 race results\r\n"
                               "Pos  # Car St         Driver\r\n"
                               " 1  #5   1          Marco Vellani\r\n"
                               " 2  #1   2          Demo Player\r\n"
                               "lap # 7 was slow, #8 too\r\n"
                               " 3  #7   3          Tom Harwick");  // the last line has no line end

    presenter.pushKey(' ');
    screen::showRaceResults(g, state, reportLines("03race.stn"));

    ASSERT_EQ(presenter.screens.size(), 1u);
    const screen::Graphics& s = lastShot();
    // The heading names each column over the place the scoring reads it from.
    EXPECT_EQ(textAt(s, 20, 110, screen::yellow, 63),
              "Pos  Car Grid       Driver                           Laps   Led");
    EXPECT_EQ(textAt(s, 20, 120, screen::white, 33), " 1  #5   1          Marco Vellani");
    EXPECT_EQ(textAt(s, 20, 129, screen::green, 31), " 2  #1   2          Demo Player");
    EXPECT_EQ(countColour(s, 0, 129, 639, 136, screen::white), 0);
    // The line whose first "#" is followed by a blank is left out; the last row loses its
    // last character although it has no line end.
    EXPECT_EQ(textAt(s, 20, 138, screen::white, 31), " 3  #7   3          Tom Harwic ");
    EXPECT_EQ(countColour(s, 0, 147, 639, 440, screen::white), 0);
    EXPECT_EQ(findTextRow(s, 460, screen::cyan),
              "Race results were stored to '03race.stn' file in Korvant directory");
    EXPECT_EQ(findTextRow(s, promptY, screen::yellow), prompt);
}

TEST_F(ViewerTest, MissingReportShowsNoRowsAndEndsAsUsual) {
    presenter.pushKeys("ab");
    screen::showRaceResults(g, state, reportLines("03race.stn"));
    screen::showSeasonStandings(g, state, reportLines("03stand.stn"));

    ASSERT_EQ(presenter.screens.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const screen::Graphics& s = shot(k);
        EXPECT_EQ(countColour(s, 0, 130, 639, 440, screen::white), 0);
        EXPECT_EQ(findTextRow(s, promptY, screen::yellow), prompt);
    }
    EXPECT_EQ(g.pixel(21, 131), screen::lightCyan);
}

// A standings report: its five title lines, then `rows` data lines; line 7 is the player's.
std::string standingsReport(int rows) {
    std::string text =
        "\t\tSeason standings after Race No 03\n\t\t\tat 'Indy 500' ('indy' track)\n\n"
        "Pos. #num  Driver\n=====\n";
    for (int k = 1; k <= rows; ++k) {
        const std::string name = k == 7 ? "Demo Player" : "Driver " + std::to_string(k);
        text += "row " + std::to_string(k) + " " + name + "\n";
    }
    return text;
}

constexpr std::string_view fullHeader =
    "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 "
    "best worst";
constexpr std::string_view shortHeader =
    "Pos. #num  Driver                    points starts wins poles lcompl lled";

struct PagingCase {
    int rows;
    std::size_t keys;            // prompts shown
    std::string firstOnPageTwo;  // white text at y 145 of the last page, "" for none
};

void PrintTo(const PagingCase& c, std::ostream* out) {
    *out << c.rows << " rows";
}

class StandingsPaging : public ViewerTest, public testing::WithParamInterface<PagingCase> {};

TEST_P(StandingsPaging, TwentyNineRowsAPage) {
    const PagingCase& c = GetParam();
    testing_support::writeFile(folder / "03stand.stn", standingsReport(c.rows));
    presenter.pushKeys("abc");

    screen::showSeasonStandings(g, state, reportLines("03stand.stn"));

    ASSERT_EQ(presenter.screens.size(), c.keys);
    const screen::Graphics& first = shot(0);
    EXPECT_EQ(textAt(first, 20, 115, screen::yellow, 77), fullHeader.substr(0, 77));
    EXPECT_EQ(findTextRow(first, promptY, screen::yellow), prompt);
    if (c.rows >= 7) {
        EXPECT_EQ(findTextRow(first, 205, screen::green), "row 7 Demo Player");
        EXPECT_EQ(countColour(first, 0, 205, 639, 212, screen::white), 0);
    }
    if (c.rows >= 29) {
        EXPECT_EQ(findTextRow(first, 145, screen::white), "row 1 Driver 1");
        EXPECT_EQ(findTextRow(first, 425, screen::white), "row 29 Driver 29");
    }
    if (c.rows == 0) {
        EXPECT_EQ(countColour(first, 0, 126, 639, 440, screen::white), 0);
    }
    if (c.keys == 2) {
        const screen::Graphics& second = shot(1);
        EXPECT_EQ(textAt(second, 20, 115, screen::yellow, 75), std::string(shortHeader) + "  ");
        EXPECT_EQ(findTextRow(second, 125, screen::yellow), std::string(73, '-'));
        EXPECT_EQ(findTextRow(second, 145, screen::white), c.firstOnPageTwo);
        EXPECT_EQ(countColour(second, 0, 155, 639, 440, screen::white), 0);
        EXPECT_EQ(findTextRow(second, promptY, screen::yellow), prompt);
    }
}

// The right arrow shows the rows 20 characters on, so that the last columns come into view;
// the left arrow shows them from their start again; any other key, extended or not, goes on.
TEST_F(ViewerTest, StandingsMoveSidewaysWithTheArrows) {
    const std::string row =
        " 1   28    Brett Sommers                 21     1     1    0    30    25    "
        "1    1     1    1";
    testing_support::writeFile(folder / "03stand.stn",
                               "\t\tSeason standings after Race No 03\n"
                               "\t\t\tat 'Indy 500' ('indy' track)\n\n"
                               "Pos. #num  Driver\n=====\n" +
                                   row + "\n");
    presenter.pushKeys(std::string("\0M\0M\0K\0H", 8));
    screen::showSeasonStandings(g, state, reportLines("03stand.stn"));

    // A screen at each key byte read; an arrow waits again, the up arrow ends the view.
    ASSERT_EQ(presenter.screens.size(), 8u);
    EXPECT_EQ(textAt(shot(0), 20, 145, screen::white, 77), row.substr(0, 77));
    for (const std::size_t moved : {2u, 5u}) {
        // The row's and the header's last characters are on the screen.
        EXPECT_EQ(textAt(shot(moved), 20, 145, screen::white, 73), row.substr(20)) << moved;
        EXPECT_EQ(textAt(shot(moved), 20, 115, screen::yellow, 76), fullHeader.substr(20));
        EXPECT_EQ(findTextRow(shot(moved), promptY, screen::yellow), prompt);
    }
    EXPECT_EQ(textAt(shot(6), 20, 145, screen::white, 77), row.substr(0, 77));
    EXPECT_EQ(findTextRow(shot(7), 460, screen::cyan),
              "Right arrow: the columns past the edge, left arrow: back");
}

INSTANTIATE_TEST_SUITE_P(Rows, StandingsPaging,
                         testing::Values(PagingCase{0, 1, ""}, PagingCase{8, 1, ""},
                                         PagingCase{29, 2, ""},
                                         PagingCase{30, 2, "row 30 Driver 30"}),
                         testing_support::PrintedName());

}  // namespace
