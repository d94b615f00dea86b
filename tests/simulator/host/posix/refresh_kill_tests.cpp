// The car-set refresh killed at each of korvant's file calls, then korvant started again: the
// race's files in the car set are all as before the refresh or all as after it, and nothing
// of the change's record or temporaries is left. The same with one failed call at each call,
// when the player stops at the failure's box (going on copies the other files).
#include <gtest/gtest.h>

#include <string>

#include "simulator/carset_refresh.h"
#include "simulator/game_changes.h"
#include "simulator/sim_fixture.h"
#include "support/crash_sweep.h"
#include "support/environment.h"
#include "support/fault_sweep.h"

namespace fs = std::filesystem;
using testing_support::FolderSnapshot;
using testing_support::writeFile;

namespace simulator_test {
namespace {

class RefreshKills : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        const fs::path races = own / "races" / "03";
        writeFile(races / "go03.bat", "echo race > ran.txt\n");
        writeFile(races / "mip03.exe", std::string("MZ\x1a\0 race program", 17));
        writeFile(races / "drivers2.txt", "race roster\n");
        writeFile(carSet / "go03.bat", "echo last race\r\n");
        before = testing_support::snapshotFolder(game);
        raceFolder = testing_support::snapshotFolder(own / "races");
        refresh();
        after = raceFiles();
        reset();
    }
    // The race's files in the car set, and everything else of the game folder but what the
    // batch file writes.
    FolderSnapshot raceFiles() const {
        FolderSnapshot files = testing_support::snapshotFolder(game);
        files.erase("cars/wvydh78/ran.txt");
        return files;
    }
    void reset() {
        testing_support::restoreSnapshot(game, before);
        testing_support::restoreSnapshot(own / "races", raceFolder);
        fs::permissions(game / "indy.exe", fs::perms::owner_exec, fs::perm_options::add);
    }
    void answerEveryBox(char key) {
        presenter.onKey = [this, key] {
            if (presenter.pendingKeys() == 0) {
                presenter.pushKey(key);
            }
        };
    }
    // Yes to the refresh; after a failure, going on without the file (y) or stopping (n).
    void refresh(char afterFailure = 'y') {
        answerEveryBox(afterFailure);
        presenter.pushKey('y');
        simulator::refreshCarSet(graphics, ctx);
    }
    void startAgain() {
        answerEveryBox(' ');
        simulator::recoverGameFiles(graphics, ctx);
    }
    void expectBeforeOrAfter() {
        const FolderSnapshot now = raceFiles();
        EXPECT_TRUE(now == before || now == after)
            << testing_support::filesNeitherOldNorNew(before, after, now);
    }

    const testing_support::EnvironmentVariable noComspec{"COMSPEC", nullptr};
    FolderSnapshot before, after, raceFolder;
};

TEST_F(RefreshKills, KilledAtEveryCallTheNextStartFinishesOrTakesBack) {
    long completed = 0;
    const long runs =
        testing_support::sweepKills([&] { reset(); }, [&] { refresh(); },
                                    [&](const testing_support::CrashRun& run) {
                                        SCOPED_TRACE("killed at call " + std::to_string(run.endAt));
                                        startAgain();
                                        expectBeforeOrAfter();
                                        completed += raceFiles() == after ? 1 : 0;
                                    });
    EXPECT_GT(runs, 20);
    EXPECT_GT(completed, 0);
    EXPECT_LT(completed, runs) << "kills before the commit point are taken back";
}

TEST_F(RefreshKills, AFailedCallLeavesTheRaceFilesAllAsBeforeOrAllAsAfter) {
    const std::vector<testing_support::FaultStep> steps = testing_support::faultSteps([&] {
        reset();
        refresh();
    });
    ASSERT_GT(steps.size(), 20u);
    for (const testing_support::FaultStep& step : steps) {
        SCOPED_TRACE(testing_support::describe(step));
        reset();
        ASSERT_TRUE(testing_support::runWithFault(step, [&] { refresh('n'); }));
        startAgain();
        expectBeforeOrAfter();
    }
}

}  // namespace
}  // namespace simulator_test
