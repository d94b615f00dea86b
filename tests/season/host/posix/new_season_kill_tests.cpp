// The first start of a new season killed at each of its file calls: the next start finds the
// earlier season whole in its folder and no korvant.ini (the move is asked for again), or the
// new season started with the earlier one whole in seasons/.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "season/new_season_fixture.h"
#include "season/season_recovery.h"
#include "store/transaction.h"
#include "support/crash_sweep.h"

namespace season_test {
namespace {

using NewSeasonKills = NewSeason;

// Every file of the season folder but the simulator's and the lock, which any start makes.
std::map<std::string, std::string> seasonState(const SeasonFolder& folder) {
    std::map<std::string, std::string> files = filesBelow(folder.root(), {"sim"});
    files.erase("korvant.lck");
    return files;
}

TEST_F(NewSeasonKills, KilledAtEveryCallTheNextStartFindsTheSeasonBeforeOrAfter) {
    playTwoRaces();
    const std::map<std::string, std::string> earlier = seasonFileBytes();
    putBack(earlier);
    const std::map<std::string, std::string> before = seasonState(folder);
    ASSERT_EQ(firstStart().status, 0);
    const std::map<std::string, std::string> after = seasonState(folder);
    ASSERT_NE(after, before);
    ASSERT_EQ(after.count("seasons/2026-03-08-2026-04-19/korvant.cal"), 1u);

    const std::string own = folder.root().string();
    long completed = 0;
    const long runs = testing_support::sweepKills(
        [&] { putBack(earlier); },
        [&] {
            folder.presenter = RecordingPresenter();
            folder.presenter.pushKeys("sim/indy.exe\rn\x1b");
            (void)folder.run();
        },
        [&](const testing_support::CrashRun& run) {
            SCOPED_TRACE("killed at call " + std::to_string(run.endAt));
            const store::Recovery recovery = store::recover(own, korvant::seasonChangeFolders(own));
            EXPECT_NE(recovery.outcome, store::Recovery::Outcome::Failed) << recovery.sentence;
            completed += recovery.outcome == store::Recovery::Outcome::Completed ? 1 : 0;
            const std::map<std::string, std::string> now = seasonState(folder);
            EXPECT_TRUE(now == before || now == after)
                << "differing: " << testing::PrintToString(differingFiles(now, after));
            if (!run.ended || recovery.outcome == store::Recovery::Outcome::Completed) {
                EXPECT_EQ(now, after);
            }
        });
    EXPECT_GT(runs, 20);
    EXPECT_GT(completed, 0);
}

}  // namespace
}  // namespace season_test
