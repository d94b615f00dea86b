// The scoring killed at each of its file calls: the next start leaves the season as before the
// scoring or as after it, and tells the player which.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scoring/scoring_change.h"
#include "season/season_recovery.h"
#include "support/crash_sweep.h"

namespace scoring_test {
namespace {

using ScoringChangeKills = ScoringChangeTest;

// One undisturbed scoring supplies the state to expect, and the reset folder supplies the state
// before it. Every killed run is then judged against these two snapshots alone, so a mixture of
// old and new files fails.
TEST_F(ScoringChangeKills, KilledAtEveryCallTheNextStartCompletesOrTakesBack) {
    const testing_support::FolderSnapshot expected = after();
    resetSeason();
    const testing_support::FolderSnapshot before = season();
    // Both counters must end above zero, otherwise the sweep would pass without ever having seen
    // one of the two directions.
    long completed = 0;
    long takenBack = 0;
    testing_support::sweepKills(
        [&] { resetSeason(); }, [&] { (void)scoreStep(); },
        [&](const testing_support::CrashRun& run) {
            SCOPED_TRACE("killed at call " + std::to_string(run.endAt));
            // Looked up before the recovery runs, because the recovery may remove the records.
            // Either record alone means that the player must be told something.
            const bool recorded = std::filesystem::exists(temp / store::intentRecordName) ||
                                  std::filesystem::exists(temp / store::committedRecordName);
            presenter.screens.clear();  // the boxes of this start alone
            const std::size_t boxes = presenter.boxes().size();
            // A key is queued only when a box is expected to wait for one.
            if (recorded) {
                presenter.pushKeys(" ");
            }
            korvant::recoverSeason(graphics, ctx);
            const testing_support::FolderSnapshot now = season();
            EXPECT_TRUE(now == before || now == expected)
                << testing_support::filesNeitherOldNorNew(before, expected, now);
            // A run that was not cut short has scored the race completely, so the old state is no
            // longer an acceptable answer here.
            if (!run.ended) {
                EXPECT_EQ(now, expected);
            }
            ASSERT_EQ(presenter.boxes().size(), boxes + (recorded ? 1 : 0));
            if (recorded) {
                const std::string told = presenter.boxes().back().lines[0];
                // The wording decides which snapshot must be on disk: a message that says the
                // opposite of what the recovery did fails, even if the folder itself is
                // consistent.
                const bool forward = told.find("after it took effect") != std::string::npos;
                EXPECT_EQ(told, forward ? "The scoring of race 3 was interrupted after it took "
                                          "effect;"
                                        : "The scoring of race 3 was interrupted before it took "
                                          "effect;");
                EXPECT_EQ(now, forward ? expected : before);
                completed += forward ? 1 : 0;
                takenBack += forward ? 0 : 1;
            }
        });
    EXPECT_GT(completed, 0);
    EXPECT_GT(takenBack, 0);
}

}  // namespace
}  // namespace scoring_test
