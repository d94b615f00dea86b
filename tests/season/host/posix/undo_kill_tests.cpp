// korvant --undo killed at each of its file calls: the next start leaves the season as the
// scored race left it or as the undo leaves it, never korvant.pts of one and korvant.ini of
// the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "season/season_recovery.h"
#include "season/undo_fixture.h"
#include "store/transaction.h"
#include "support/crash_sweep.h"
#include "support/fault_sweep.h"

namespace season_test {
namespace {

using UndoKills = Undo;

TEST_F(UndoKills, KilledAtEveryCallTheNextStartFindsTheSeasonBeforeOrAfter) {
    playRace(1);
    playRace(2);
    const auto snapshot = testing_support::snapshotFolder(folder.root());
    const auto reset = [&] {
        std::filesystem::remove_all(folder / "history/02/undone");
        testing_support::restoreSnapshot(folder.root(), snapshot);
    };
    const auto state = [&] {
        auto files = filesBelow(folder.root(), {"sim"});
        files.erase("korvant.lck");
        return files;
    };
    const auto before = state();
    ASSERT_EQ(undo("y\n").status, 0);
    const auto after = state();
    ASSERT_NE(after, before);

    const std::string own = folder.root().string();
    long completed = 0;
    long takenBack = 0;
    const long runs = testing_support::sweepKills(
        reset, [] { (void)undo("y\n"); },
        [&](const testing_support::CrashRun& run) {
            SCOPED_TRACE("killed at call " + std::to_string(run.endAt));
            const store::Recovery recovery = store::recover(own, korvant::seasonChangeFolders(own));
            EXPECT_NE(recovery.outcome, store::Recovery::Outcome::Failed) << recovery.sentence;
            completed += recovery.outcome == store::Recovery::Outcome::Completed ? 1 : 0;
            takenBack += recovery.outcome == store::Recovery::Outcome::TakenBack ? 1 : 0;
            std::filesystem::remove(folder / "korvant.lck");
            const auto now = state();
            EXPECT_TRUE(now == before || now == after)
                << testing::PrintToString(differingFiles(now, after));
            if (!run.ended || recovery.outcome == store::Recovery::Outcome::Completed) {
                EXPECT_EQ(now, after);
            }
        });
    EXPECT_GT(runs, 20);
    EXPECT_GT(completed, 0);
    EXPECT_GT(takenBack, 0);
}

// The undo's own start finishes what a killed one left, and says so.
TEST_F(UndoKills, TheNextUndoSaysWhatItFinished) {
    playRace(1);
    playRace(2);
    long calls = 0;
    {
        const platform::FaultEnd counting(0);
        ASSERT_EQ(undo("y\n").status, 0);
        calls = counting.calls();
    }
    // Race 2 again, and its undo killed at its last call but one, past the commit point.
    playRace(2);
    ASSERT_TRUE(testing_support::endedAtCall([] { (void)undo("y\n"); }, calls - 1));
    ASSERT_TRUE(std::filesystem::exists(folder / store::committedRecordName));
    const UndoRun next = undo("n\n");
    EXPECT_NE(next.output.find("The undo of race 02 was interrupted after it took effect; it has "
                               "now been completed.\n"),
              std::string::npos)
        << next.output;
    EXPECT_FALSE(std::filesystem::exists(folder / store::committedRecordName));
}

// korvant's own start does the same, and its box says what was completed.
TEST_F(UndoKills, TheNextKorvantStartCompletesItAndSaysSo) {
    playRace(1);
    const auto afterRace1 = seasonState();
    playRace(2);
    long calls = 0;
    {
        const platform::FaultEnd counting(0);
        ASSERT_EQ(undo("y\n").status, 0);
        calls = counting.calls();
    }
    playRace(2);  // scored again, and its undo killed past the commit point
    ASSERT_TRUE(testing_support::endedAtCall([] { (void)undo("y\n"); }, calls - 1));
    folder.presenter = RecordingPresenter();
    folder.presenter.pushKeys(" n\x1b");  // the box, no car-set refresh, ESC at the menu
    ASSERT_EQ(folder.run().status, 0);
    bool told = false;
    for (const MessageBoxText& box : folder.presenter.boxes()) {
        told =
            told || (box.lines[0] == "The undo of race 02 was interrupted after it took effect;" &&
                     box.lines[1] == "it has now been completed.");
    }
    EXPECT_TRUE(told);
    const auto now = seasonState();
    EXPECT_EQ(now.at("korvant.pts"), afterRace1.at("korvant.pts"));
    EXPECT_EQ(now.at("korvant.ini"), afterRace1.at("korvant.ini"));
    EXPECT_FALSE(std::filesystem::exists(folder / store::committedRecordName));
}

}  // namespace
}  // namespace season_test
