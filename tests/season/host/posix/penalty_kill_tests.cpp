// korvant --penalty and its undo killed at each of their file calls: the next start leaves
// korvant.rul and the standings report both as before the change or both as after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "season/penalty.h"
#include "season/season_recovery.h"
#include "season/undo_fixture.h"
#include "store/transaction.h"
#include "support/crash_sweep.h"
#include "support/fault_sweep.h"

namespace season_test {
namespace {

using PenaltyKills = Undo;

// The first driver of the standings report after race 1.
std::string leaderOf(const std::string& report) {
    std::istringstream lines(report);
    std::string line;
    // Six reads leave the report's sixth line in line, which is the first driver's row.
    for (int k = 0; k < 6; ++k) {
        std::getline(lines, line);
    }
    // The name fills 25 columns from offset 11, padded with blanks that are cut off below. A row
    // shorter than 11 characters makes substr throw; a blank name comes out empty.
    std::string name = line.substr(11, 25);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// The printed text is dropped, so a refusal shows only in the returned status.
int addPenalty(const std::string& driver) {
    std::ostringstream out;
    return korvant::addPenalty({"1", driver, "3", "Contact"}, out);
}

// Runs the change once unharmed to learn the two permitted states, then kills it at call after
// call and compares what recovery leaves with them. The state function must leave out whatever
// differs between runs, such as the lock file.
void sweep(const std::filesystem::path& root, const std::function<void()>& reset,
           const std::function<void()>& change,
           const std::function<std::map<std::string, std::string>()>& state) {
    // The state before is taken after a reset, so it is exactly what every later reset has to
    // reproduce.
    reset();
    const auto before = state();
    change();
    const auto after = state();
    // Both callers drop the status of their change, so this is what catches one that was refused:
    // with equal states the sweep would prove nothing.
    ASSERT_NE(after, before);
    const std::string own = root.string();
    long completed = 0;
    long takenBack = 0;
    const long runs =
        testing_support::sweepKills(reset, change, [&](const testing_support::CrashRun& run) {
            SCOPED_TRACE("killed at call " + std::to_string(run.endAt));
            const store::Recovery recovery = store::recover(own, korvant::seasonChangeFolders(own));
            EXPECT_NE(recovery.outcome, store::Recovery::Outcome::Failed) << recovery.sentence;
            completed += recovery.outcome == store::Recovery::Outcome::Completed ? 1 : 0;
            takenBack += recovery.outcome == store::Recovery::Outcome::TakenBack ? 1 : 0;
            std::filesystem::remove(root / "korvant.lck");
            const auto now = state();
            EXPECT_TRUE(now == before || now == after)
                << testing::PrintToString(differingFiles(now, after));
            // Either state will do after a kill, with two exceptions: a run that reached its end
            // and a recovery that reports completion must both show the change in place.
            if (!run.ended || recovery.outcome == store::Recovery::Outcome::Completed) {
                EXPECT_EQ(now, after);
            }
        });
    EXPECT_GT(runs, 5);
    // Both counts must be above zero, which shows that kills fell on each side of the commit
    // point.
    EXPECT_GT(completed, 0);
    EXPECT_GT(takenBack, 0);
}

TEST_F(PenaltyKills, APenaltyKilledAtEveryCallIsThereWholeOrNotAtAll) {
    playRace(1);
    const std::string leader = leaderOf(testing_support::readFile(folder / "01stand.stn"));
    // Taken after the race and before any penalty, so restoring it gives a scored season without
    // one.
    const auto snapshot = testing_support::snapshotFolder(folder.root());
    const auto state = [&] {
        auto files = filesBelow(folder.root(), {"sim"});
        files.erase("korvant.lck");
        return files;
    };
    sweep(
        folder.root(),
        [&] {
            // What the penalty adds is deleted before the snapshot goes back; in the other order,
            // a file the snapshot does hold under these names would be lost.
            std::filesystem::remove_all(folder / "history/01/penalty-1");
            std::filesystem::remove(folder / "korvant.rul");
            testing_support::restoreSnapshot(folder.root(), snapshot);
        },
        [&] { (void)addPenalty(leader); }, state);
}

TEST_F(PenaltyKills, ItsUndoKilledAtEveryCallIsThereWholeOrNotAtAll) {
    playRace(1);
    const std::string leader = leaderOf(testing_support::readFile(folder / "01stand.stn"));
    // The penalty must be in place before the snapshot, since each run needs one to undo.
    ASSERT_EQ(addPenalty(leader), 0);
    const auto snapshot = testing_support::snapshotFolder(folder.root());
    const auto state = [&] {
        auto files = filesBelow(folder.root(), {"sim"});
        files.erase("korvant.lck");
        return files;
    };
    sweep(
        folder.root(),
        [&] {
            // Only the undo's own folder is deleted here: korvant.rul belongs to the starting
            // state and comes from the snapshot.
            std::filesystem::remove_all(folder / "history/01/penalty-1-undone");
            testing_support::restoreSnapshot(folder.root(), snapshot);
        },
        [&] { (void)undo("y\n"); }, state);
}

}  // namespace
}  // namespace season_test
