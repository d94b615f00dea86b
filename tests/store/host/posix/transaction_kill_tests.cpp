// A change killed at each of its file calls, and recovery killed at each of its own: after a
// clean start the files are wholly as before or wholly as after, and nothing is left over.
#include <gtest/gtest.h>

#include <string>

#include "store/transaction.h"
#include "store/transaction_fixture.h"
#include "support/crash_sweep.h"

using store_tests::ChangeFolders;
using store_tests::differences;

namespace {

// The tree after a clean start: as before when recovery took the change back (or found
// nothing of it), as after when it completed it.
void expectBeforeOrAfter(const ChangeFolders& folders, const store::Recovery& recovery,
                         bool finished) {
    const store_tests::Tree now = folders.tree();
    const bool asBefore = differences(folders.before(), now).empty();
    const bool asAfter = differences(folders.after(), now).empty();
    EXPECT_TRUE(asBefore || asAfter) << differences(folders.after(), now);
    EXPECT_NE(recovery.outcome, store::Recovery::Outcome::Failed) << recovery.sentence;
    if (recovery.outcome == store::Recovery::Outcome::Completed || finished) {
        EXPECT_TRUE(asAfter);
    }
    if (recovery.outcome == store::Recovery::Outcome::TakenBack) {
        EXPECT_TRUE(asBefore);
    }
}

TEST(TransactionKills, KilledAtEveryCallTheNextStartFinishesOrTakesBack) {
    ChangeFolders folders;
    long completed = 0;
    long takenBack = 0;
    const long runs = testing_support::sweepKills(
        [&] { folders.reset(); }, [&] { (void)folders.commitChange(); },
        [&](const testing_support::CrashRun& run) {
            SCOPED_TRACE("killed at call " + std::to_string(run.endAt));
            const store::Recovery recovery = folders.recoverChange();
            completed += recovery.outcome == store::Recovery::Outcome::Completed ? 1 : 0;
            takenBack += recovery.outcome == store::Recovery::Outcome::TakenBack ? 1 : 0;
            expectBeforeOrAfter(folders, recovery, !run.ended);
        });
    EXPECT_GT(runs, 40);
    // Both sides of the commit point were met.
    EXPECT_GT(completed, 0);
    EXPECT_GT(takenBack, 0);
}

// Recovery itself can be killed: killed again at each of its calls, the start after that
// still ends before or after. The change is killed at every fourth call (both sides of its
// commit point) to keep the sweep short.
TEST(TransactionKills, RecoveryKilledAtEveryCallIsDoneAgainAtTheNextStart) {
    ChangeFolders folders;
    long recoveriesKilled = 0;
    for (long changeEnd = 2;; changeEnd += 4) {
        SCOPED_TRACE("change killed at call " + std::to_string(changeEnd));
        folders.reset();
        if (!testing_support::endedAtCall([&] { (void)folders.commitChange(); }, changeEnd)) {
            break;
        }
        const store_tests::Tree killed = folders.tree();
        for (long recoveryEnd = 1;; ++recoveryEnd) {
            SCOPED_TRACE("recovery killed at call " + std::to_string(recoveryEnd));
            folders.restore(killed);
            if (!testing_support::endedAtCall([&] { (void)folders.recoverChange(); },
                                              recoveryEnd)) {
                break;
            }
            ++recoveriesKilled;
            expectBeforeOrAfter(folders, folders.recoverChange(), false);
        }
    }
    EXPECT_GT(recoveriesKilled, 50);
}

}  // namespace
