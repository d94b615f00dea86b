// korvant-page on the example season played under the example korvant.rul: the standings of
// the hand calculation, the rules in words, dropped results and the penalty with its reason in
// the driver sections, the title arithmetic with a race left and the champion at the end; a
// wrong korvant.rul keeps the old page and is told line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "page/exports.h"
#include "page/korvant_page.h"
#include "page/season_fixture.h"
#include "support/league_season.h"
#include "testkit/crlf_text.h"
#include "testkit/scratch_folder.h"

namespace page_test {
namespace {

using testing_support::withCrLf;

// Each test calls writeSeason for the input files and then run, which calls the page program's
// entry point in this process and keeps what it printed in errors and output. The test then checks
// those strings and the files in the folder. gtest builds the fixture anew for each test, so no
// season is carried over.
class LeaguePageTest : public ::testing::Test {
protected:
    testing_support::TempFolder temp;
    // temp has to stay declared before folder: members are initialised in the order of their
    // declaration, and folder is built from temp. The season sits one level down so that ..\sim
    // still points inside the scratch folder.
    std::filesystem::path folder = temp / "season";

    // The season with races 1 to `scored` scored.
    void writeSeason(int scored, const std::vector<std::string>& rules) {
        // The calendar lists four races whatever scored is, so writeSeason(3) leaves Long Beach GP
        // to be run and writeSeason(4) leaves nothing.
        write(
            "korvant.cal",
            withCrLf("4\n No Event name           Track      Cars  AI     Real   TypeA TypeB Dir\n"
                     "  1 Grand Prix of Miami  miami       26    100    100    5    1   E\n"
                     "  2 Gold Coast IndyCar   surfers     26    98     100    5    1   NE\n"
                     "  3 Phoenix 200          phoenix     24    102    100    3    2   N\n"
                     "  4 Long Beach GP        longbch     26    100    100    5    1   SW\n"));
        const std::string path = "..\\sim\\indy.exe";
        // The first byte is 80 plus the number of the next race: 84 with three races scored, 85
        // with four, one past the calendar's end. The second byte is the length of the path, 15
        // here, and the path follows without a terminator.
        write("korvant.ini", std::string(1, char(80 + scored + 1)) + char(path.size()) + path);
        for (const scoring::RaceLines& race : testing_support::leagueSeason()) {
            if (race.number <= scored) {
                write("0" + std::to_string(race.number) + "race.stn", withCrLf(joined(race.lines)));
            }
        }
        write("korvant.rul", withCrLf(joined(rules)));
    }
    // Puts nothing between the lines, so each string has to bring its own \n; without it two rules
    // would run together on one line.
    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += line;
        }
        return text;
    }
    void write(const std::string& name, const std::string& bytes) {
        testing_support::writeFile(folder / name, bytes);
    }
    // Options go before the folder, which is the last argument. Both streams are new for each
    // call, so a second run in one test replaces the texts of the first.
    int run(const std::vector<std::string>& options = {}) {
        std::ostringstream out, err;
        std::vector<std::string> arguments = options;
        arguments.push_back(folder.string());
        const int status = page::runSeasonPage(arguments, out, err);
        errors = err.str();
        output = out.str();
        return status;
    }
    std::string read(const std::string& name) const {
        return testing_support::readFile(folder / name);
    }
    std::string errors;
    std::string output;
};

// Keeps the first n cells of each row, so a test can compare the leading columns and ignore the
// rest. A row with fewer than n cells is kept whole, as min stops the range at its end.
std::vector<std::vector<std::string>> cells(const std::vector<TableRow>& rows, std::size_t n) {
    std::vector<std::vector<std::string>> found;
    for (const TableRow& row : rows) {
        found.emplace_back(
            row.cells.begin(),
            row.cells.begin() + static_cast<std::ptrdiff_t>(std::min(n, row.cells.size())));
    }
    return found;
}

TEST_F(LeaguePageTest, TheSeasonsEndShowsTheHandCalculationAndTheChampion) {
    writeSeason(4, testing_support::leagueRulesText());
    ASSERT_EQ(run(), 0) << errors;
    const std::string html = readPage(folder);
    // Best three of four, with 1 for the pole and 2 for most laps led: Ann 13 + 7 + 6 = 26, Ben 13
    // + 6 + 4 = 23, Dan 7 + 4 + 4 = 15. Cy has 12 + 12 + 4 = 28, less the 5 of the penalty, which
    // is 23. The tie goes to Cy by countback, with two wins to Ben's one.
    EXPECT_EQ(cells(tableRows(html, "id=\"standings\""), 4),
              (std::vector<std::vector<std::string>>{{"1", "1", "Ann Able", "26"},
                                                     {"2", "3", "Cy Cole", "23"},
                                                     {"3", "2", "Ben Bold", "23"},
                                                     {"4", "4", "Dan Dare", "15"}}));
    EXPECT_NE(html.find("Ann Able is the champion."), std::string::npos);
    EXPECT_NE(html.find("<li>The best 3 results of each driver count.</li>"), std::string::npos);
    EXPECT_NE(html.find("<li>Points for the finishing places 1 to 6: 10, 6, 4, 3, 2, 1; none "
                        "after them.</li>"),
              std::string::npos);
    EXPECT_NE(html.find("more wins, then more second places, and so on (countback)"),
              std::string::npos);
    EXPECT_NE(html.find("Penalty, race 4, Cy Cole: 5 points off the season&#39;s total "
                        "(Avoidable contact)."),
              std::string::npos)
        << html.substr(html.find("id=\"rules\""), 1500);
    // Cy's section (second in the standings): race 2 dropped, race 4's penalty with its reason.
    const std::vector<TableRow> cy = tableRows(html, "id=\"driver-2\"");
    // Stops the test here if rows are missing, because cy[1] and cy[3] are read next.
    ASSERT_GE(cy.size(), 4u);
    EXPECT_EQ(cy[1].cells, (std::vector<std::string>{"2", "surfers", "4", "3 (dropped)", "3", ""}));
    // The race keeps its full 12 points (10 for the win, 2 for most laps led); the 5 come off the
    // season's total and not off this result.
    EXPECT_EQ(cy[3].cells, (std::vector<std::string>{"4", "longbch", "1", "12", "2",
                                                     "5 points off: Avoidable contact"}));
    // The chart replays the rules: Cy's points after each race.
    const std::vector<ChartLine> chart = chartLines(html);
    const auto cyLine = std::find_if(chart.begin(), chart.end(),
                                     [](const ChartLine& l) { return l.driver == "Cy Cole"; });
    ASSERT_NE(cyLine, chart.end());
    // Up to race 3 no result is dropped: 4, 4 + 3 = 7, 7 + 12 = 19. Race 4 brings another 12, the
    // 3 of race 2 drops out and the penalty takes 5, so the line ends at 12 + 12 + 4 - 5 = 23.
    EXPECT_EQ(cyLine->points, (std::vector<int>{4, 7, 19, 23}));
}

TEST_F(LeaguePageTest, WithARaceLeftTheTitleArithmeticIsShown) {
    writeSeason(3, testing_support::leagueRulesText());
    ASSERT_EQ(run(), 0) << errors;
    const std::string html = readPage(folder);
    EXPECT_NE(html.find("Ann Able: win at Long Beach GP and you are champion."), std::string::npos);
    // 13 is a win with both bonuses: 10 + 1 + 2.
    EXPECT_NE(html.find("1 race left; a race gives a driver at most 13 points."),
              std::string::npos);
    // The third column is the most a driver can still reach: the last race at 13 points, then the
    // best three. Ann gets 13 + 13 + 7 = 33 and Ben 13 + 13 + 6 = 32. Cy's 13 + 12 + 4 = 29 is
    // without the penalty, which belongs to race 4. Dan's 13 + 4 + 4 = 21 is below the 26 Ann
    // already has, hence the no.
    EXPECT_EQ(cells(tableRows(html, "id=\"title\""), 4),
              (std::vector<std::vector<std::string>>{{"Ann Able", "26", "33", "yes"},
                                                     {"Ben Bold", "22", "32", "yes"},
                                                     {"Cy Cole", "19", "29", "yes"},
                                                     {"Dan Dare", "11", "21", "no"}}));
}

TEST_F(LeaguePageTest, AWrongKorvantRulKeepsTheOldPageAndIsToldLineByLine) {
    writeSeason(4, {"points = 10 6 x\n", "; fine\n", "count = best\n"});
    write("season.html", "old page");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(readPage(folder), "old page");
    EXPECT_NE(errors.find("'korvant.rul' line 1: 'points': 'x' is not"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("'korvant.rul' line 3: 'count'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("the page was left as it was"), std::string::npos) << errors;
}

TEST_F(LeaguePageTest, TextGivesTheStandingsAndTheLastRaceInEightyColumns) {
    writeSeason(4, testing_support::leagueRulesText());
    ASSERT_EQ(run({"--text"}), 0) << errors;
    // With --text the result goes to the output stream only, so no page may appear in the folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "season.html"));
    // The season's name carries the reports' dates, which are today's: the rest is fixed.
    const std::size_t start = output.find("\n\n");
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(output.substr(start + 2),
              "Standings after race 4 of 4\n"
              "Pos   #  Driver                        Points Starts Wins Poles Best\n"
              "  1   1  Ann Able                          26      4    1     2    1\n"
              "  2   3  Cy Cole                           23      4    2     0    1\n"
              "  3   2  Ben Bold                          23      4    1     1    1\n"
              "  4   4  Dan Dare                          15      4    0     1    2\n"
              "\n"
              "Ann Able is the champion.\n"
              "\n"
              "Race 4: Long Beach GP (longbch)\n"
              "Pos   #  Driver                        Start  Laps  Led Points\n"
              "  1   3  Cy Cole                           3   100   60     12\n"
              "  2   4  Dan Dare                          1   100    0      7\n"
              "  3   2  Ben Bold                          2   100    0      4\n"
              "  4   1  Ann Able                          4    96    0      3\n");
    // This goes through the whole output, so it also covers the heading that the comparison above
    // leaves out.
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), page::textWidth) << line;
    }
}

// The DOS bonuses with another points table and Dan, last in race 1, moved back a place (he
// stays last).
TEST_F(LeaguePageTest, CsvWritesATableAFileWithFormulasDisarmed) {
    // These rules have no count line, so all four results of each driver are added up and nothing
    // is dropped.
    writeSeason(4, {"points = 10 6 4 3 2 1\n",
                    "penalty = 1, Dan Dare, 1 place, =cmd|' /C calc'!A0, \"x\"\n"});
    ASSERT_EQ(run({"--csv"}), 0) << errors;
    // Race by race (pole 1, most laps led 1): Ann 12 6 7 3 = 28; Ben 6 12 3 4 = 25;
    // Cy 4 3 11 11 = 29; Dan 3 4 4 7 = 18.
    EXPECT_EQ(read("season-standings.csv"),
              "position,car,driver,points,starts,wins,poles,laps_completed,laps_led,top5,top10,"
              "best,worst\r\n"
              "1,3,Cy Cole,29,4,2,0,398,100,4,4,1,4\r\n"
              "2,1,Ann Able,28,4,1,2,396,80,4,4,1,4\r\n"
              "3,2,Ben Bold,25,4,1,1,397,30,4,4,1,4\r\n"
              "4,4,Dan Dare,18,4,0,1,399,0,4,4,2,4\r\n");
    for (const char* name : {"season-calendar.csv", "season-race-01.csv", "season-race-04.csv",
                             "season-driver-races.csv"}) {
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    }
    // A reason a spreadsheet would run as a formula is written as text.
    EXPECT_EQ(read("season-penalties.csv"),
              "race,driver,points,places,reason\r\n"
              "1,Dan Dare,0,1,\"'=cmd|' /C calc'!A0, \"\"x\"\"\"\r\n");
    EXPECT_EQ(read("season-calendar.csv"),
              "race,event,track,status,winner\r\n"
              "1,Grand Prix of Miami,miami,scored,Ann Able\r\n"
              "2,Gold Coast IndyCar,surfers,scored,Ben Bold\r\n"
              "3,Phoenix 200,phoenix,scored,Cy Cole\r\n"
              "4,Long Beach GP,longbch,scored,Cy Cole\r\n");
}

TEST_F(LeaguePageTest, JsonHoldsTheWholeSeason) {
    writeSeason(4, testing_support::leagueRulesText());
    ASSERT_EQ(run({"--json"}), 0) << errors;
    const std::string json = read("season.json");
    // Each part is searched for as exact text, so the order of the keys and the lack of blanks are
    // tested along with the values. Cy's race 4 shows 12 points with penaltyPoints 5 beside them,
    // while the standings hold the reduced 23.
    for (const char* part : {
             "{\"schema\":\"korvant-season/1\",",
             "\"rules\":{\"source\":\"korvant.rul\",\"points\":[10,6,4,3,2,1],\"poleBonus\":1,"
             "\"mostLapsLedBonus\":2,\"lapLedBonus\":0,\"count\":{\"best\":3},"
             "\"tieBreaks\":[\"countback\"],\"minimumStarts\":0}",
             "\"standings\":[{\"position\":1,\"car\":1,\"driver\":\"Ann Able\",\"points\":26,",
             "{\"position\":2,\"car\":3,\"driver\":\"Cy Cole\",\"points\":23,",
             "{\"race\":2,\"place\":4,\"points\":3,\"dropped\":true,\"penaltyPoints\":0,",
             "{\"race\":4,\"place\":1,\"points\":12,\"dropped\":false,\"penaltyPoints\":5,",
             "\"penalties\":[{\"race\":4,\"driver\":\"Cy Cole\",\"points\":5,"
             "\"reason\":\"Avoidable contact\"}]",
             "\"champion\":\"Ann Able\"",
         }) {
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    }
}

}  // namespace
}  // namespace page_test
