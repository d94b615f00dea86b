// korvant-page on a season folder with earlier seasons kept in seasons/: a page for each of
// them, the index linking all the seasons with their champions and the player's places, and
// nothing written where a kept season's folder is not a plain folder of the season's own.
#include <gtest/gtest.h>

#include <tuple>

#include <sstream>

#include "page/korvant_page.h"
#include "page/season_fixture.h"
#include "testkit/scratch_folder.h"

namespace page_test {
namespace {

using Cells = std::vector<std::string>;

// A season as korvant keeps it when a new one starts: its reports and database, without the
// state file and the calendar; `scored` races have a standings report.
void writeKeptSeason(const std::filesystem::path& folder, int scored) {
    const SeasonFolder kept{folder, "Cy Castro"};
    kept.write();
    kept.remove("korvant.ini");
    kept.remove("korvant.cal");
    for (int race = 1; race <= scored; ++race) {
        kept.writeFile("0" + std::to_string(race) + "stand.stn", "\t\tSeason standings\r\n");
    }
    for (int race = scored + 1; race <= 3; ++race) {
        kept.remove("0" + std::to_string(race) + "race.stn");
        kept.remove("0" + std::to_string(race) + "qual_r.stn");
    }
    if (scored < 3) {
        kept.remove("korvant.pts");
    }
}

struct PageRun {
    int status;
    std::string out, err;
};

PageRun runPage(const std::filesystem::path& folder) {
    std::ostringstream out, err;
    const int status = page::runSeasonPage({folder.string()}, out, err);
    return {status, out.str(), err.str()};
}

TEST(SeasonIndexTest, EveryKeptSeasonGetsAPageAndTheIndexLinksThemAll) {
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    const std::filesystem::path seasons = season.folder / "seasons";
    writeKeptSeason(seasons / "2025-01-04-2025-03-01", 3);
    writeKeptSeason(seasons / "2025-04-05-2025-04-05", 1);
    const PageRun run = runPage(season.folder);
    ASSERT_EQ(run.status, 0) << run.err;
    // The kept seasons have no state file, and that is no fault of theirs.
    EXPECT_EQ(run.err.find("korvant.ini"), std::string::npos) << run.err;

    const std::string index = testing_support::readFile(season.folder / "index.html");
    // Earliest first, the current season last; the player, Ann, won the first kept season
    // and was second after the one race of the other. A kept season without a calendar of its
    // own is the races its results hold.
    const std::vector<TableRow> rows = tableRows(index, "id=\"seasons\"");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells.at(1), "3 of 3");
    EXPECT_EQ((Cells(rows[0].cells.begin() + 2, rows[0].cells.end())),
              (Cells{"Ann Player", "Ann Player", "1"}));
    EXPECT_EQ((Cells(rows[1].cells.begin() + 1, rows[1].cells.end())),
              (Cells{"1 of 1", "Bo Rivers", "Ann Player", "2"}));
    EXPECT_EQ((Cells(rows[2].cells.begin() + 1, rows[2].cells.end())),
              (Cells{"3 of 4", "Ann Player", "Ann Player", "1"}));
    for (const char* link :
         {"href=\"seasons/2025-01-04-2025-03-01/season.html\"",
          "href=\"seasons/2025-04-05-2025-04-05/season.html\"", "href=\"season.html\""}) {
        EXPECT_NE(index.find(link), std::string::npos) << link;
    }

    // Each kept season's page is in its folder and links back to the index.
    const std::string kept = readPage(seasons / "2025-04-05-2025-04-05");
    EXPECT_NE(kept.find("<a href=\"../../index.html\">All seasons</a>"), std::string::npos);
    EXPECT_NE(kept.find("Standings after race 1"), std::string::npos);
    EXPECT_EQ(kept.find("id=\"race-2\""), std::string::npos);
    EXPECT_EQ(kept.find("korvant.ini"), std::string::npos);
    EXPECT_NE(readPage(season.folder).find("<a href=\"index.html\">All seasons</a>"),
              std::string::npos);
    EXPECT_NE(run.out.find("The index of all seasons was written to"), std::string::npos);
}

// A kept season without its own korvant.cal is named by the events its own results name,
// never by the current calendar's.
TEST(SeasonIndexTest, AKeptSeasonWithoutACalendarIsNamedByItsOwnResults) {
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    const std::filesystem::path kept = season.folder / "seasons" / "2025-01-04-2025-03-01";
    writeKeptSeason(kept, 2);
    for (const auto& [file, from, to] :
         {std::tuple{"01race.stn", "Grand Prix of Miami", "Winter Opener"},
          std::tuple{"02race.stn", "Gold Coast IndyCar", "Desert Sprint"}}) {
        std::string bytes = testing_support::readFile(kept / file);
        bytes.replace(bytes.find(from), std::string(from).size(), to);
        testing_support::writeFile(kept / file, bytes);
    }
    ASSERT_EQ(runPage(season.folder).status, 0);
    const std::string page = readPage(kept);
    EXPECT_NE(page.find("Winter Opener to Desert Sprint"), std::string::npos);
    EXPECT_EQ(page.find("Grand Prix of Miami"), std::string::npos);
}

TEST(SeasonIndexTest, NothingIsWrittenThroughALinkOrAFolderNameThatLeadsOut) {
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    const std::filesystem::path outside = temp / "outside";
    writeKeptSeason(outside, 3);
    std::filesystem::create_directories(season.folder / "seasons");
    std::filesystem::create_directory_symlink(outside, season.folder / "seasons" / "2025-01-01");
    // A name with DOS separators that would climb out once made into a path.
    std::filesystem::create_directories(season.folder / "seasons" / "..\\..\\outside");
    const PageRun run = runPage(season.folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(outside / "season.html"));
    EXPECT_FALSE(std::filesystem::exists(temp / "season.html"));
    EXPECT_FALSE(
        std::filesystem::exists(season.folder / "seasons" / "..\\..\\outside" / "season.html"));
    // The name with DOS separators would name the outside folder as a DOS path: it is no
    // kept season's name. No kept season is left, so there is no index.
    EXPECT_FALSE(std::filesystem::exists(season.folder / "index.html"));
}

TEST(SeasonIndexTest, AKeptSeasonsPageThatCannotBeWrittenFailsTheRun) {
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    const std::filesystem::path kept = season.folder / "seasons" / "2025-01-04-2025-03-01";
    writeKeptSeason(kept, 3);
    testing_support::writeFile(kept / "season.html", "old page");
    testing_support::makeReadOnly(kept / "season.html");
    const PageRun run = runPage(season.folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("The page of the season in seasons/2025-01-04-2025-03-01 could not "
                           "be written"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(testing_support::readFile(kept / "season.html"), "old page");
    // The other pages are still written.
    EXPECT_TRUE(std::filesystem::exists(season.folder / "index.html"));
}

}  // namespace
}  // namespace page_test
