// The scoring of a race as one change of the season: all of its files or none, whichever file
// call fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fault_seam.h"
#include "platform/program_exit.h"
#include "scoring_change.h"

namespace scoring_test {
namespace {

using ScoringChange = ScoringChangeTest;

TEST_F(ScoringChange, MakesTheRaceNumberDatabaseStandingsAndHistoryTogether) {
    const testing_support::FolderSnapshot before = (resetSeason(), season());
    const testing_support::FolderSnapshot expected = after();
    ASSERT_EQ(scoreStep(), 0);
    EXPECT_EQ(season(), expected);
    EXPECT_NE(season(), before);
    EXPECT_EQ(recoverAtStart().outcome, store::Recovery::Outcome::Nothing);
    EXPECT_TRUE(presenter.boxes().empty());
}

// The season's files are named by the season folder's path: with another folder current (as
// after a session whose way back failed) the scoring still reads and writes the season.
TEST_F(ScoringChange, WritesTheSeasonWhateverFolderIsCurrent) {
    const testing_support::FolderSnapshot expected = after();
    testing_support::ScratchFolder elsewhere("elsewhere");
    elsewhere.makeCurrent();
    ASSERT_EQ(scoreStep(), 0);
    EXPECT_EQ(season(), expected);
    EXPECT_TRUE(testing_support::snapshotFolder(elsewhere.path()).empty());
}

TEST_F(ScoringChange, AFailureAtEveryCallLeavesTheSeasonBeforeOrAfterAndIsTold) {
    const testing_support::FolderSnapshot expected = after();
    resetSeason();
    const testing_support::FolderSnapshot before = season();
    const std::vector<testing_support::FaultStep> steps = testing_support::faultSteps([&] {
        resetSeason();
        (void)scoreStep();
    });
    ASSERT_GT(steps.size(), 50u);
    for (const testing_support::FaultStep& step : steps) {
        SCOPED_TRACE(testing_support::describe(step));
        resetSeason();
        presenter.screens.clear();  // the boxes of this run alone
        presenter.pushKeys(" ");
        const std::size_t boxes = presenter.boxes().size();
        int status = 1;
        {
            const platform::FaultInjection fault(step.kind, step.failAt);
            try {
                status = scoreStep();
            } catch (const platform::ProgramExit&) {
                status = 2;  // committed, not finished: the next start finishes it
            }
        }
        const store::Recovery recovery = recoverAtStart();
        EXPECT_NE(recovery.outcome, store::Recovery::Outcome::Failed) << recovery.sentence;
        const testing_support::FolderSnapshot now = season();
        if (status == 0 || status == 2) {
            EXPECT_EQ(now, expected)
                << testing_support::filesNeitherOldNorNew(before, expected, now);
        } else {
            EXPECT_EQ(now, before) << testing_support::filesNeitherOldNorNew(before, expected, now);
        }
        // Every failure is told; a success shows nothing.
        EXPECT_EQ(presenter.boxes().size(), boxes + (status == 0 ? 0 : 1));
    }
}

}  // namespace
}  // namespace scoring_test
