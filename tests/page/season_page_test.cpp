// korvant-page on a season folder of three races written by the test: the standings, the
// chart's values, each race's tables, the calendar, and what the page does with damaged files.
#include <gtest/gtest.h>
#include <array>

#include <chrono>
#include <ctime>
#include <sstream>

#include "page/driver_sections.h"
#include "page/korvant_page.h"
#include "page/season_fixture.h"
#include "platform/fault_seam.h"
#include "platform/user_folders.h"
#include "store/last_season.h"
#include "support/environment.h"
#include "testkit/scratch_folder.h"

namespace page_test {
namespace {

using Cells = std::vector<std::string>;

struct PageRun {
    int status = -1;
    std::string out;
    std::string err;
};

PageRun runPage(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    PageRun run;
    run.status = page::runSeasonPage(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

class SeasonPageTest : public ::testing::Test {
protected:
    testing_support::TempFolder temp;
    SeasonFolder season{temp / "season", "Cy Castro"};

    void SetUp() override { season.write(); }

    std::string build() {
        const PageRun run = runPage({season.folder.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        lastErr = run.err;
        return readPage(season.folder);
    }
    std::string lastErr;
};

std::vector<Cells> cellsOf(const std::vector<TableRow>& rows) {
    std::vector<Cells> cells;
    for (const TableRow& row : rows) {
        cells.push_back(row.cells);
    }
    return cells;
}

std::vector<std::string> playerRows(const std::vector<TableRow>& rows) {
    std::vector<std::string> marked;
    for (const TableRow& row : rows) {
        if (row.player) {
            marked.push_back(row.cells.at(0));
        }
    }
    return marked;
}

TEST_F(SeasonPageTest, StandingsAreKorvantsAfterTheLastScoredRace) {
    const std::string html = build();
    EXPECT_EQ(lastErr, "");
    const std::vector<TableRow> rows = tableRows(html, "id=\"standings\"");
    // By points; columns as korvant's standings: pos, car, driver, points, starts, wins,
    // poles, laps completed, laps led, top 5, top 10, best, worst.
    const std::vector<Cells> expected = {
        {"1", "7", "Ann Player", "52", "3", "1", "1", "150", "35", "3", "3", "1", "3"},
        {"2", "5", "Di Nguyen", "50", "3", "1", "0", "148", "65", "3", "3", "1", "4"},
        {"3", "3", "Bo Rivers", "48", "3", "1", "1", "150", "30", "3", "3", "1", "4"},
        {"4", "12", "Cy Castro", "26", "2", "0", "0", "100", "0", "2", "2", "3", "4"},
        {"5", "21", "Ed Newman", "17", "1", "0", "1", "50", "5", "1", "1", "2", "2"},
    };
    EXPECT_EQ(cellsOf(rows), expected);
    EXPECT_EQ(playerRows(rows), std::vector<std::string>{"1"});
    EXPECT_NE(html.find("Standings after race 3"), std::string::npos);
}

TEST_F(SeasonPageTest, ChartReplaysEveryRaceWithTheScoringRules) {
    const std::string html = build();
    // One line per driver in database order, the points after races 1, 2 and 3 as worked out
    // in the fixture: a newcomer has 0 before his first race, an absent driver keeps his.
    const std::vector<ChartLine> lines = chartLines(html);
    ASSERT_EQ(lines.size(), 5u);
    const std::vector<std::pair<std::string, std::vector<int>>> expected = {
        {"Bo Rivers", {22, 36, 48}}, {"Ann Player", {16, 38, 52}}, {"Cy Castro", {14, 26, 26}},
        {"Di Nguyen", {12, 29, 50}}, {"Ed Newman", {0, 0, 17}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i].driver, expected[i].first);
        EXPECT_EQ(lines[i].points, expected[i].second) << expected[i].first;
    }
    // The leaders are labelled with their points; the race axis names the tracks.
    for (const char* label :
         {"Ann Player (52)", "Di Nguyen (50)", "Bo Rivers (48)", "Cy Castro (26)", "Ed Newman (17)",
          ">miami<", ">surfers<", ">phoenix<"}) {
        EXPECT_NE(html.find(label), std::string::npos) << label;
    }
}

TEST_F(SeasonPageTest, EachRaceShowsItsGridAndResultsWithThePlayerMarked) {
    const std::string html = build();
    EXPECT_NE(html.find("Race 2: Gold Coast IndyCar (surfers)"), std::string::npos);
    // Race 2 in speed mode: the grid as the report gives it.
    const std::vector<TableRow> grid = tableRows(html, "id=\"race-2\"");
    EXPECT_EQ(cellsOf(grid), (std::vector<Cells>{{"1", "Ann Player", "180.000", "40.000"},
                                                 {"2", "Di Nguyen", "179.500", "40.111"},
                                                 {"3", "Cy Castro", "170.000", "42.353"},
                                                 {"4", "Bo Rivers", "160.000", "45.000"}}));
    EXPECT_EQ(playerRows(grid), std::vector<std::string>{"1"});
    // Its results in finishing order with the race's points: 20 + pole + laps led for Ann,
    // 16 + laps led (shared) for Di.
    const std::size_t results = html.find("class=\"results\"", html.find("id=\"race-2\""));
    const std::vector<TableRow> rows = tableRows(html.substr(results - 20), "class=\"results\"");
    EXPECT_EQ(cellsOf(rows), (std::vector<Cells>{{"1", "7", "Ann Player", "1", "50", "25", "22"},
                                                 {"2", "5", "Di Nguyen", "2", "50", "25", "17"},
                                                 {"3", "3", "Bo Rivers", "4", "50", "0", "14"},
                                                 {"4", "12", "Cy Castro", "3", "50", "0", "12"}}));
    EXPECT_EQ(playerRows(rows), std::vector<std::string>{"1"});
    // Race 3 qualified in time mode: no speed column.
    const std::vector<TableRow> timeGrid = tableRows(html, "id=\"race-3\"");
    ASSERT_EQ(timeGrid.size(), 4u);
    EXPECT_EQ(timeGrid[2].cells, (Cells{"3", "Ann Player", "20.750"}));
    EXPECT_TRUE(timeGrid[2].player);
}

TEST_F(SeasonPageTest, CalendarIsTheTableOfContentsWithWinnersAndPoles) {
    const std::string html = build();
    // Race 3's pole is the grid's first (Ed), not the winner (Di).
    EXPECT_EQ(cellsOf(tableRows(html, "id=\"calendar\"")),
              (std::vector<Cells>{
                  {"1", "Grand Prix of Miami", "miami", "Bo Rivers", "Bo Rivers", "Scored"},
                  {"2", "Gold Coast IndyCar", "surfers", "Ann Player", "Ann Player", "Scored"},
                  {"3", "Phoenix 200", "phoenix", "Di Nguyen", "Ed Newman", "Scored"},
                  {"4", "Long Beach GP", "longbch", "", "", "Next race"}}));
    // It comes before the standings, and each scored race links to its section.
    EXPECT_LT(html.find("id=\"calendar\""), html.find("id=\"standings\""));
    for (int race : {1, 2, 3}) {
        const std::string id = "race-" + std::to_string(race);
        EXPECT_NE(html.find("<a href=\"#" + id + "\">"), std::string::npos) << id;
        EXPECT_NE(html.find("id=\"" + id + "\""), std::string::npos) << id;
    }
    // Race 4 has no section of its own yet, and no link.
    EXPECT_EQ(html.find("race-4"), std::string::npos);
}

TEST_F(SeasonPageTest, SeasonIsNamedByItsEventsAndTheReportsDates) {
    // Race 1 was captured on 1 March, race 3 on 29 March, at noon local time (the page gives
    // the local zone's dates).
    const auto at = [](int day) {
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 2;
        t.tm_mday = day;
        t.tm_hour = 12;
        return std::filesystem::file_time_type::clock::now() +
               (std::chrono::system_clock::from_time_t(std::mktime(&t)) -
                std::chrono::system_clock::now());
    };
    std::filesystem::last_write_time(season.folder / "01race.stn", at(1));
    std::filesystem::last_write_time(season.folder / "02race.stn", at(15));
    std::filesystem::last_write_time(season.folder / "03race.stn", at(29));
    const std::string html = build();
    const std::string name =
        "Indycar 2 season: Grand Prix of Miami to Long Beach GP, 2026-03-01 to 2026-03-29";
    EXPECT_NE(html.find("<title>" + name + "</title>"), std::string::npos) << html.substr(0, 400);
    EXPECT_NE(html.find("<h1>" + name + "</h1>"), std::string::npos);
    EXPECT_NE(html.find("<meta name=\"viewport\" content=\"width=device-width"), std::string::npos);
}

TEST_F(SeasonPageTest, PageIsSelfContained) {
    const std::string html = build();
    for (const char* outside : {"http:", "https:", "<script", "<link", "src=", "@import"}) {
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    }
    EXPECT_NE(html.find("<style>"), std::string::npos);
    EXPECT_NE(html.find("<svg id=\"points-chart\""), std::string::npos);
}

TEST_F(SeasonPageTest, DamagedAndMissingReportsLeaveThatRaceOutWithANote) {
    // Race 2's capture is overwritten with bytes that are no race results; race 3's grid
    // report is gone.
    season.writeFile("02race.stn", std::string("\x01\x02garbage\0\xff more", 17));
    season.remove("03qual_r.stn");
    // Race 1's grid report was cut off after its title.
    season.writeFile("01qual_r.stn", "\t\tQualifying order in Race No 01 at miami track\r\n\r\n");
    const std::string html = build();
    EXPECT_NE(lastErr.find("Race 1: the grid is left out, '01qual_r.stn' is not a qualifying "
                           "report"),
              std::string::npos)
        << lastErr;
    // Race 1 shows its results only.
    const std::string race1 = html.substr(html.find("id=\"race-1\""),
                                          html.find("id=\"race-2\"") - html.find("id=\"race-1\""));
    EXPECT_EQ(race1.find("class=\"grid\""), std::string::npos);
    EXPECT_NE(race1.find("class=\"results\""), std::string::npos);

    EXPECT_NE(lastErr.find("Race 2: the results are left out"), std::string::npos) << lastErr;
    EXPECT_NE(lastErr.find("02race.stn"), std::string::npos);
    EXPECT_NE(lastErr.find("Race 3: the grid is left out, '03qual_r.stn' was not found"),
              std::string::npos)
        << lastErr;
    EXPECT_NE(html.find("<p class=\"note\">Race 2: the results are left out"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"note\">Race 3: the grid is left out"), std::string::npos);

    // The chart replays races 1 and 3 only: race 3 merged onto race 1's database.
    // Race 3 alone: Di 21, Ed 17, Ann 14, Bo 12.
    const std::vector<ChartLine> lines = chartLines(html);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].points, (std::vector<int>{22, 34}));  // Bo
    EXPECT_EQ(lines[1].points, (std::vector<int>{16, 30}));  // Ann
    EXPECT_EQ(lines[2].points, (std::vector<int>{14, 14}));  // Cy
    EXPECT_EQ(lines[3].points, (std::vector<int>{12, 33}));  // Di
    EXPECT_EQ(lines[4].points, (std::vector<int>{0, 17}));   // Ed
    // Race 2's grid is still shown, race 3's results too.
    EXPECT_EQ(tableRows(html, "id=\"race-2\"").size(), 4u);
    EXPECT_EQ(tableRows(html, "id=\"race-3\"").size(), 4u);
    // korvant.pts is untouched by all this and still gives the standings.
    EXPECT_EQ(tableRows(html, "id=\"standings\"").at(0).cells.at(3), "52");
}

TEST_F(SeasonPageTest, WithoutTheDatabaseTheStandingsComeFromTheReplay) {
    season.remove("korvant.pts");
    const std::string html = build();
    EXPECT_NE(lastErr.find("'korvant.pts' was not found"), std::string::npos) << lastErr;
    const std::vector<TableRow> rows = tableRows(html, "id=\"standings\"");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].cells, (Cells{"1", "7", "Ann Player", "52", "3", "1", "1", "150", "35", "3",
                                    "3", "1", "3"}));
    EXPECT_EQ(rows[4].cells,
              (Cells{"5", "21", "Ed Newman", "17", "1", "0", "1", "50", "5", "1", "1", "2", "2"}));
}

TEST_F(SeasonPageTest, WithoutTheStateFileTheStandingsReportsSayWhatIsScored) {
    season.remove("korvant.ini");
    season.writeFile("01stand.stn", "\t\tSeason standings after Race No 01\r\n");
    season.writeFile("02stand.stn", "\t\tSeason standings after Race No 02\r\n");
    const std::string html = build();
    EXPECT_NE(lastErr.find("'korvant.ini' is missing or damaged"), std::string::npos) << lastErr;
    const std::vector<TableRow> calendar = tableRows(html, "id=\"calendar\"");
    ASSERT_EQ(calendar.size(), 4u);
    EXPECT_EQ(calendar[1].cells.at(5), "Scored");
    EXPECT_EQ(calendar[2].cells.at(5), "Next race");
    EXPECT_EQ(chartLines(html).at(0).points, (std::vector<int>{22, 36}));  // Bo
}

TEST_F(SeasonPageTest, WithoutTheRosterNoRowIsMarked) {
    std::filesystem::remove(season.folder / ".." / "sim" / "cars" / "wvydh78" / "drivers2.txt");
    const std::string html = build();
    EXPECT_NE(lastErr.find("The player's name was not found"), std::string::npos) << lastErr;
    EXPECT_EQ(html.find("<tr class=\"player\""), std::string::npos);
    EXPECT_EQ(tableRows(html, "id=\"standings\"").size(), 5u);
}

TEST_F(SeasonPageTest, RunsInTheCurrentFolderWithoutArgument) {
    std::filesystem::current_path(season.folder);
    const PageRun run = runPage({});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("season.html"), std::string::npos);
    EXPECT_EQ(tableRows(readPage(season.folder), "id=\"standings\"").size(), 5u);
}

TEST(SeasonPageEscapingTest, DriverNamesAreEscapedEverywhere) {
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy <Fast> & Co"};
    season.write();
    const PageRun run = runPage({season.folder.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string html = readPage(season.folder);
    EXPECT_EQ(html.find("<Fast>"), std::string::npos);
    EXPECT_EQ(html.find("& Co"), std::string::npos);
    // Standings, the grids and results of races 1 and 2, the chart's line, label and the hovers
    // of its three points, the driver's section's title and its sparkline's description.
    std::size_t count = 0;
    for (std::size_t at = 0; (at = html.find("Cy &lt;Fast&gt; &amp; Co", at)) != std::string::npos;
         ++at) {
        ++count;
    }
    EXPECT_EQ(count, 1u + 2u + 2u + 5u + 2u);
    EXPECT_EQ(tableRows(html, "id=\"standings\"").at(3).cells.at(2), "Cy &lt;Fast&gt; &amp; Co");
}

TEST(SeasonPageStatusTest, FolderWithoutCalendarIsNoSeason) {
    testing_support::TempFolder temp;
    const PageRun run = runPage({temp.path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("'korvant.cal' was not found"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(temp / "season.html"));
}

// Without a folder, outside a season folder, korvant-page serves the season korvant served
// last; with none remembered it says that the folder holds no season.
TEST(SeasonPageStatusTest, OutsideASeasonTheSeasonServedLastIsServed) {
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    const testing_support::EnvironmentVariable xdg("XDG_CONFIG_HOME", temp / "config");
    const testing_support::EnvironmentVariable appData("APPDATA", temp / "config");
    std::filesystem::create_directory(temp / "elsewhere");
    std::filesystem::current_path(temp / "elsewhere");

    PageRun run = runPage({});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("holds no season of korvant"), std::string::npos) << run.err;

    std::string reason;
    ASSERT_TRUE(store::rememberLastSeason(
        platform::userConfigFolder(), std::filesystem::absolute(season.folder).string(), reason))
        << reason;
    run = runPage({});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(readPage(season.folder).find("<html"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(temp / "elsewhere" / "season.html"));
    std::filesystem::current_path(temp.path());
}

TEST(SeasonPageStatusTest, PageThatCannotBeWrittenKeepsTheOldOne) {
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    season.writeFile("season.html", "old page");
    testing_support::makeReadOnly(season.folder / "season.html");
    const PageRun run = runPage({season.folder.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("could not be written"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("(Permission denied)"), std::string::npos) << run.err;
    EXPECT_EQ(readPage(season.folder), "old page");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(season.folder)) {
        ++entries;
    }
    EXPECT_EQ(entries, 10u);  // the season's 9 files and the old page, no temporary left
}

// korvant.cal that cannot be read is never a folder without a season, nor an empty season:
// status 1, the reason said, the old page kept.
TEST(SeasonPageStatusTest, ACalendarThatCannotBeReadKeepsTheOldPage) {
    for (const platform::FileCall call :
         {platform::FileCall::Open, platform::FileCall::Fstat, platform::FileCall::Read}) {
        testing_support::TempFolder temp;
        const SeasonFolder season{temp / "season", "Cy Castro"};
        season.write();
        season.writeFile("season.html", "old page");
        PageRun run;
        {
            // korvant.cal is the first file korvant-page reads.
            const platform::FaultInjection fault(call, 1);
            run = runPage({season.folder.string()});
            EXPECT_TRUE(fault.fired());
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("'korvant.cal' in " + season.folder.string() +
                               " could not be read (Input/output error); the page was left as "
                               "it was\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(readPage(season.folder), "old page");
    }
}

// One failed call anywhere in a run either leaves the old page and says so with status 1, or
// gives the very page of a run without a failure: a page is never made of half a season.
TEST(SeasonPageStatusTest, AFailedCallAnywhereKeepsTheOldPageOrWritesTheWholeOne) {
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    std::array<long, platform::fileCallKinds> calls{};
    {
        const platform::FaultInjection counting(platform::FileCall::Open, 0);
        ASSERT_EQ(runPage({season.folder.string()}).status, 0);
        for (std::size_t kind = 0; kind < platform::fileCallKinds; ++kind) {
            calls[kind] = counting.count(static_cast<platform::FileCall>(kind));
        }
    }
    const std::string whole = readPage(season.folder);
    int failedRuns = 0;
    for (std::size_t kind = 0; kind < platform::fileCallKinds; ++kind) {
        for (long n = 1; n <= calls[kind]; ++n) {
            season.writeFile("season.html", "old page");
            PageRun run;
            {
                const platform::FaultInjection fault(static_cast<platform::FileCall>(kind), n);
                run = runPage({season.folder.string()});
            }
            const std::string page = readPage(season.folder);
            if (run.status == 0) {
                EXPECT_EQ(page, whole) << "call kind " << kind << " #" << n << "\n" << run.err;
            } else {
                ++failedRuns;
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(page, "old page") << "call kind " << kind << " #" << n;
                EXPECT_TRUE(run.err.find("the page was left as it was") != std::string::npos ||
                            run.err.find("nothing was changed") != std::string::npos)
                    << "call kind " << kind << " #" << n << "\n"
                    << run.err;
            }
        }
    }
    EXPECT_GT(failedRuns, 0);
}

// korvant.ini that is there but cannot be read (here a folder of that name) is no missing
// state file: status 1, the reason said, the old page kept.
TEST(SeasonPageStatusTest, AStateFileThatCannotBeReadKeepsTheOldPage) {
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    season.writeFile("season.html", "old page");
    std::filesystem::remove(season.folder / "korvant.ini");
    std::filesystem::create_directory(season.folder / "korvant.ini");
    const PageRun run = runPage({season.folder.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("'korvant.ini' in " + season.folder.string() +
                           " could not be read (Is a directory); the page was left as it was\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(readPage(season.folder), "old page");
}

// A stream that takes nothing, as standard output on a full disk.
class RefusingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(SeasonPageStatusTest, AConfirmationThatCannotBeWrittenEndsWithStatusOne) {
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    EXPECT_EQ(page::runSeasonPage({season.folder.string()}, out, err), 1);
    EXPECT_NE(err.str().find("standard output could not be written"), std::string::npos)
        << err.str();
    EXPECT_NE(readPage(season.folder).find("<html"), std::string::npos);  // the page is there
}

TEST(SeasonPageStatusTest, HelpAndWrongArguments) {
    const PageRun help = runPage({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: korvant-page [FOLDER]"), std::string::npos);
    const PageRun wrong = runPage({"a", "b"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("Usage: korvant-page [FOLDER]"), std::string::npos);
}

TEST(SeasonPageEmptySeasonTest, NewSeasonHasNoStandingsYet) {
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    const std::string ini = "\x51\x05x.exe";  // race 1 next
    season.writeFile("korvant.ini", ini);
    const PageRun run = runPage({season.folder.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string html = readPage(season.folder);
    EXPECT_NE(html.find("No race scored yet"), std::string::npos);
    EXPECT_EQ(html.find("race 0"), std::string::npos);
    EXPECT_TRUE(chartLines(html).empty());
    EXPECT_EQ(cellsOf(tableRows(html, "id=\"calendar\"")).at(0).at(5), "Next race");
    EXPECT_EQ(html.find("<a href=\"#race-"), std::string::npos);
}

}  // namespace
}  // namespace page_test

namespace page_test {
namespace {

TEST_F(SeasonPageTest, EachDriverHasASectionReachedFromTheStandings) {
    const std::string html = build();
    // Cy is fourth in the standings: his name there links to his section.
    EXPECT_EQ(tableRows(html, "id=\"standings\"").at(3).cells.at(2), "Cy Castro");
    EXPECT_NE(html.find("<a href=\"#driver-4\">Cy Castro</a>"), std::string::npos);
    const std::size_t section = html.find("id=\"driver-4\"");
    ASSERT_NE(section, std::string::npos);
    const std::string cy = html.substr(section, html.find("</section>", section) - section);
    EXPECT_NE(cy.find("<h3>4. Cy Castro</h3>"), std::string::npos);
    EXPECT_NE(cy.find("26 points; 2 starts; best finish 3, worst 4; 0 laps led"), std::string::npos)
        << cy;
    EXPECT_NE(cy.find("<svg class=\"spark\""), std::string::npos);
    // Race, track, finish, points of the race, place in the standings after it: Cy did not
    // race the third race and fell behind nobody new.
    EXPECT_EQ(cellsOf(tableRows(cy, "class=\"driver-races\"")),
              (std::vector<Cells>{{"1", "miami", "3", "14", "3"},
                                  {"2", "surfers", "4", "12", "4"},
                                  {"3", "phoenix", "-", "0", "4"}}));
    // Ed, new in the third race, was behind everybody until he scored.
    const std::size_t ed = html.find("id=\"driver-5\"");
    EXPECT_EQ(cellsOf(tableRows(html.substr(ed), "class=\"driver-races\"")),
              (std::vector<Cells>{{"1", "miami", "-", "0", "5"},
                                  {"2", "surfers", "-", "0", "5"},
                                  {"3", "phoenix", "2", "17", "5"}}));
}

TEST(DriverRacesTest, EqualPointsPlaceTheDatabasesEarlierDriverFirst) {
    page::SeasonModel model;
    model.chartRaces = {1, 2};
    model.series = {{"A", {10, 20}}, {"B", {10, 30}}, {"C", {5, 20}}};
    const auto places = [&](std::size_t driver) {
        std::vector<int> after;
        for (const page::DriverRace& race : page::driverRaces(model, driver)) {
            after.push_back(race.placeAfter);
        }
        return after;
    };
    EXPECT_EQ(places(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(places(1), (std::vector<int>{2, 1}));
    EXPECT_EQ(places(2), (std::vector<int>{3, 3}));
    EXPECT_EQ(page::driverRaces(model, 1).at(1).points, 20);
}

}  // namespace
}  // namespace page_test
