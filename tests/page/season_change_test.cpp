// A change of the season that a killed korvant left unfinished: korvant-page completes it
// before it reads (the page shows the season as after the change, never between), and while a
// korvant holds the season it leaves the page as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "page/korvant_page.h"
#include "platform/fault_seam.h"
#include "platform/file_lock.h"
#include "season_fixture.h"
#include "store/transaction.h"
#include "testkit/scratch_folder.h"

namespace page_test {
namespace {

int runPage(const std::string& folder, std::string& err) {
    std::ostringstream out;
    std::ostringstream errors;
    const int status = page::runSeasonPage({folder}, out, errors);
    err = errors.str();
    return status;
}

// korvant.pts with the leader a point further ahead: a database that gives another page.
std::string changedDatabase(const SeasonFolder& season) {
    std::vector<Season> drivers = season.databaseAfterRace3();
    drivers.front().points += 1;
    return databaseText(drivers);
}

// The change committed, its korvant.pts not yet in place: as a kill just after the commit
// point leaves it.
void leaveCommittedChange(const SeasonFolder& season) {
    store::Transaction change(season.folder.string(), "scoring of race 3");
    change.write((season.folder / "korvant.pts").string(), changedDatabase(season),
                 platform::FileMode::Binary);
    const platform::FaultInjection fault(platform::FileCall::Rename, 4);
    const store::CommitResult result = change.commit();
    ASSERT_TRUE(result.committed);
    ASSERT_FALSE(result.ok());
}

TEST(SeasonPageChangeTest, AnUnfinishedChangeIsCompletedBeforeThePageIsRead) {
    testing_support::TempFolder temp;
    // The page of the season as the change leaves it, made directly.
    const SeasonFolder expected{temp / "expected", "Cy Castro"};
    expected.write();
    expected.writeFile("korvant.pts", changedDatabase(expected));
    std::string err;
    ASSERT_EQ(runPage(expected.folder.string(), err), 0) << err;
    const SeasonFolder unchanged{temp / "unchanged", "Cy Castro"};
    unchanged.write();
    ASSERT_EQ(runPage(unchanged.folder.string(), err), 0) << err;
    ASSERT_NE(readPage(unchanged.folder), readPage(expected.folder));

    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    leaveCommittedChange(season);
    ASSERT_TRUE(std::filesystem::exists(season.folder / store::committedRecordName));
    EXPECT_EQ(runPage(season.folder.string(), err), 0) << err;
    EXPECT_NE(err.find("The scoring of race 3 was interrupted after it took effect; it has now "
                       "been completed."),
              std::string::npos)
        << err;
    EXPECT_FALSE(std::filesystem::exists(season.folder / store::committedRecordName));
    EXPECT_EQ(readPage(season.folder), readPage(expected.folder));
}

TEST(SeasonPageChangeTest, WhileAKorvantHoldsTheSeasonThePageIsLeftAsItWas) {
    testing_support::TempFolder temp;
    const SeasonFolder season{temp / "season", "Cy Castro"};
    season.write();
    season.writeFile("season.html", "old page");
    leaveCommittedChange(season);
    const platform::FileLock korvant =
        platform::FileLock::tryLock((season.folder / "korvant.lck").string());
    ASSERT_TRUE(korvant.held());
    std::string err;
    EXPECT_EQ(runPage(season.folder.string(), err), 1);
    EXPECT_NE(err.find("a korvant is changing this season"), std::string::npos) << err;
    EXPECT_NE(err.find("the page was left as it was"), std::string::npos) << err;
    EXPECT_EQ(readPage(season.folder), "old page");
    EXPECT_TRUE(std::filesystem::exists(season.folder / store::committedRecordName));
}

}  // namespace
}  // namespace page_test
