// A race session killed at each of korvant's file calls, then korvant started again: the
// options file, the roster and its backup are as before the session or as after it, nothing
// of the session's records or temporaries is left, and a race replayed after a session put
// back is the same race as an uninterrupted one. The same with one failed call at each call.
// Both kinds of race session: one that saves its results (the roster is put back after it)
// and one left without results (the roster stays varied for the next attempt).
#include <gtest/gtest.h>

#include <string>

#include "platform/fault_seam.h"
#include "simulator/game_changes.h"
#include "simulator/sessions.h"
#include "simulator/sim_fixture.h"
#include "store/transaction.h"
#include "support/crash_sweep.h"
#include "support/fault_sweep.h"

namespace fs = std::filesystem;
using testing_support::FolderSnapshot;

namespace simulator_test {
namespace {

constexpr const char* resultsFile = "tracks/indy/03race.stn";

class SessionKills : public SessionTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        startTime = clock.now;
        before = testing_support::snapshotFolder(game);
        runRace();
        after = sessionFiles();
        afterWithResults = testing_support::snapshotFolder(game);
        afterWithResults.erase("standin.log");
        reset();
    }
    // The game folder without what the simulator writes itself (its log, the results).
    FolderSnapshot sessionFiles() const {
        return withoutOutputs(testing_support::snapshotFolder(game));
    }
    static FolderSnapshot withoutOutputs(FolderSnapshot files) {
        files.erase("standin.log");
        files.erase(resultsFile);
        return files;
    }
    // The game folder as before the session (the simulator's program executable again), at
    // the same time, so that a race varies its ratings alike.
    void reset() {
        clock.now = startTime;
        testing_support::restoreSnapshot(game, before);
        fs::permissions(game / "indy.exe", fs::perms::owner_exec, fs::perm_options::add);
    }
    void answerEveryBox() {
        presenter.onKey = [this] {
            if (presenter.pendingKeys() == 0) {
                presenter.pushKey(' ');
            }
        };
    }
    // A race session of the parameter's kind, every box answered.
    void runRace() {
        answerEveryBox();
        presenter.pushKey(' ');
        typeParameters(GetParam());
        (void)simulator::runRaceSession(graphics, ctx);
    }
    // korvant's next start, as far as the game folder goes; true when it told of a session it
    // put back.
    bool startAgain() {
        answerEveryBox();
        presenter.screens.clear();
        simulator::recoverGameFiles(graphics, ctx);
        const std::vector<MessageBoxText> boxes = presenter.boxes();
        return std::any_of(boxes.begin(), boxes.end(), [](const MessageBoxText& box) {
            return box.lines[1].find("have been put back") != std::string::npos;
        });
    }
    // The files are as before or as after the session. Put back before the simulator saved
    // its results, the race replayed is the uninterrupted one.
    void expectBeforeOrAfterAndTheSameReplay() {
        const FolderSnapshot now = sessionFiles();
        const FolderSnapshot beforeFiles = withoutOutputs(before);
        EXPECT_TRUE(now == beforeFiles || now == after)
            << testing_support::filesNeitherOldNorNew(beforeFiles, after, now);
        if (now == beforeFiles && !fs::exists(game / resultsFile)) {
            ++replays;
            clock.now = startTime;
            runRace();
            FolderSnapshot replayed = testing_support::snapshotFolder(game);
            replayed.erase("standin.log");
            EXPECT_TRUE(replayed == afterWithResults)
                << "the replayed race differs:\n"
                << testing_support::filesNeitherOldNorNew(afterWithResults, afterWithResults,
                                                          replayed);
        }
    }

    FolderSnapshot before, after, afterWithResults;
    long replays = 0;
    decltype(clock.now) startTime{};
};

TEST_P(SessionKills, KilledAtEveryCallTheNextStartPutsBackOrKeepsTheSession) {
    long putBack = 0;
    const long runs =
        testing_support::sweepKills([&] { reset(); }, [&] { runRace(); },
                                    [&](const testing_support::CrashRun& run) {
                                        SCOPED_TRACE("killed at call " + std::to_string(run.endAt));
                                        putBack += startAgain() ? 1 : 0;
                                        expectBeforeOrAfterAndTheSameReplay();
                                    });
    EXPECT_GT(runs, 50);
    EXPECT_GT(putBack, 10) << "kills while the simulator's files were changed were put back";
    EXPECT_GT(replays, 10);
}

// Putting back is itself a change that can be killed: killed at each of its calls, the start
// after that still leaves the files as before, and the race replayed is the uninterrupted one.
TEST_P(SessionKills, PuttingBackKilledAtEveryCallIsDoneAgainAtTheNextStart) {
    // A kill while the simulator's files are changed and recorded, no change of them open.
    long sessionEnd = 1;
    for (;; ++sessionEnd) {
        reset();
        ASSERT_TRUE(testing_support::endedAtCall([&] { runRace(); }, sessionEnd));
        if (fs::exists(game / simulator::sessionRecordName) &&
            !fs::exists(game / store::intentRecordName) &&
            !fs::exists(game / store::committedRecordName)) {
            break;
        }
    }
    const FolderSnapshot killed = testing_support::snapshotFolder(game);
    long recoveriesKilled = 0;
    for (long recoveryEnd = 1;; ++recoveryEnd) {
        SCOPED_TRACE("putting back killed at call " + std::to_string(recoveryEnd));
        testing_support::restoreSnapshot(game, killed);
        fs::permissions(game / "indy.exe", fs::perms::owner_exec, fs::perm_options::add);
        if (!testing_support::endedAtCall([&] { (void)startAgain(); }, recoveryEnd)) {
            break;
        }
        ++recoveriesKilled;
        startAgain();
        expectBeforeOrAfterAndTheSameReplay();
    }
    EXPECT_GT(recoveriesKilled, 10);
}

// One failed call at any step: once korvant has started again, the session's files are as
// before or as after.
TEST_P(SessionKills, AFailedCallLeavesTheFilesAsBeforeOrAsAfter) {
    const std::vector<testing_support::FaultStep> steps = testing_support::faultSteps([&] {
        reset();
        runRace();
    });
    ASSERT_GT(steps.size(), 50u);
    for (const testing_support::FaultStep& step : steps) {
        SCOPED_TRACE(testing_support::describe(step));
        reset();
        ASSERT_TRUE(testing_support::runWithFault(step, [&] { runRace(); }));
        startAgain();
        expectBeforeOrAfterAndTheSameReplay();
    }
}

INSTANTIATE_TEST_SUITE_P(Races, SessionKills,
                         ::testing::Values("race:03:indy:42", "race:03:indy:42:nostn"),
                         [](const auto& info) {
                             return info.param.find("nostn") == std::string::npos
                                        ? std::string("WithResults")
                                        : std::string("WithoutResults");
                         });

}  // namespace
}  // namespace simulator_test
