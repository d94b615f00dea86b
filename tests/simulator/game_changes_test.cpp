/*
 * Plays a program start after a session was cut short. Each test leaves the game files as the
 * session had them, usually with a record in the game folder that lists what to put back, then
 * runs recoverGameFiles and checks the boxes shown and the files. The record's own presence
 * matters too: it goes once the files are back, and stays when it is refused, so a later start
 * meets it again.
 */
#include "simulator/game_changes.h"

#include <gtest/gtest.h>

#include "formats/session_record.h"
#include "platform/program_exit.h"
#include "platform/text.h"
#include "sim_fixture.h"
#include "simulator/session_paths.h"
#include "simulator/strength.h"
#include "support/fault_sweep.h"

namespace fs = std::filesystem;
using testing_support::isReadOnly;
using testing_support::readFile;
using testing_support::writeFile;

namespace simulator_test {
namespace {

class InterruptedSession : public SessionTest {
protected:
    // Built from the lower-cased game folder, while the tests reach the same file through game;
    // both have to lead to one file for the checks to mean anything.
    std::string optionsPath() const {
        return simulator::optionsFilePath(platform::lowerCase(game.string()));
    }
    void writeRecord(const formats::SessionRecord& record) {
        writeFile(game / simulator::sessionRecordName, formats::encodeSessionRecord(record));
    }
    // The keys are queued before the recovery because a box waits for one. The result holds all
    // boxes since the screens were last cleared, so a test that calls this repeatedly clears them
    // in between.
    std::vector<MessageBoxText> startAgain() {
        presenter.pushKeys("   ");
        simulator::recoverGameFiles(graphics, ctx);
        return presenter.boxes();
    }
};

// A qualifying session killed while the simulator ran: its options block is put back, what
// the simulator wrote past the block stays, and the box says so in one sentence.
TEST_F(InterruptedSession, TheOptionsBlockIsPutBackAndTold) {
    const std::string original = optionsPattern();
    std::string patched(300, 'P');
    writeFile(game / "gameopts.cfg", patched);
    writeRecord(
        {"qualifying session of race 03",
         {{formats::PutBackFile::Kind::Block, optionsPath(), false, original.substr(0, 157)}}});

    EXPECT_EQ(startAgain(),
              std::vector<MessageBoxText>{
                  messageBox("Info !!", 0, "The qualifying session of race 03 was interrupted;",
                             "the game options have been put back.", "Press any key to continue")});
    EXPECT_EQ(readFile(game / "gameopts.cfg"), original.substr(0, 157) + patched.substr(157));
    EXPECT_FALSE(fs::exists(game / simulator::sessionRecordName));
}

// The record lies in the game folder, which a race's batch file can write: one that names
// another file than the options, the roster and its backup is never followed.
TEST_F(InterruptedSession, ARecordNamingOtherFilesIsLeftAlone) {
    writeFile(temp / "player.txt", "the player's own notes\n");
    const std::string roster = readFile(carSet / "drivers2.txt");
    // Followed blindly, these would overwrite the player's file and make it read-only, delete it,
    // and overwrite the start of the simulator program.
    const std::vector<formats::PutBackFile> hostile = {
        {formats::PutBackFile::Kind::Whole, (temp / "player.txt").string(), true, "forged"},
        {formats::PutBackFile::Kind::Absent, (temp / "player.txt").string(), false, ""},
        {formats::PutBackFile::Kind::Block, (game / "indy.exe").string(), false, "forged"},
    };
    for (const formats::PutBackFile& file : hostile) {
        presenter.screens.clear();
        // A permitted roster entry comes first, with the content "x". The roster staying unchanged
        // below shows that one bad entry stops the whole record before anything is written.
        writeRecord({"race session of race 03",
                     {{formats::PutBackFile::Kind::Whole, ctx.state.rosterPath, true, "x"}, file}});
        const std::vector<MessageBoxText> boxes = startAgain();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Warning !!");
        EXPECT_EQ(readFile(temp / "player.txt"), "the player's own notes\n");
        EXPECT_FALSE(isReadOnly(temp / "player.txt"));
        EXPECT_EQ(readFile(carSet / "drivers2.txt"), roster);
        EXPECT_TRUE(fs::exists(game / simulator::sessionRecordName));
    }
}

// One failed call while putting back: korvant ends with the box of the failure (a season must
// not go on over half put back files), or the files are put back; either way a clean start
// after it leaves them put back.
TEST_F(InterruptedSession, AFailedCallWhilePuttingBackEndsTheProgramOrPutsBack) {
    const std::string original = optionsPattern();
    const std::string roster = readFile(carSet / "drivers2.txt");
    // Rebuilds the interrupted state before each run. The roster's read-only mark is taken off
    // first, since a completed recovery sets it and it would block the write of the varied roster.
    const auto interrupt = [&] {
        writeFile(game / "gameopts.cfg", std::string(300, 'P'));
        testing_support::makeReadOnly(carSet / "drivers2.txt", false);
        writeFile(carSet / "drivers2.txt", "varied\r\n");
        writeFile(carSet / "drivers2.rnd", roster);
        writeRecord(
            {"race session of race 03",
             {{formats::PutBackFile::Kind::Block, optionsPath(), false, original.substr(0, 157)},
              {formats::PutBackFile::Kind::Whole, ctx.state.rosterPath, true, roster},
              {formats::PutBackFile::Kind::Absent,
               simulator::rosterBackupPath(ctx.state.rosterPath), false, ""}}});
    };
    // The file is 300 bytes long: the first 157 come back from the record and the other 143 keep
    // the simulator's 'P'.
    const auto expectPutBack = [&] {
        EXPECT_EQ(readFile(game / "gameopts.cfg"), original.substr(0, 157) + std::string(143, 'P'));
        EXPECT_EQ(readFile(carSet / "drivers2.txt"), roster);
        EXPECT_TRUE(isReadOnly(carSet / "drivers2.txt"));
        EXPECT_FALSE(fs::exists(carSet / "drivers2.rnd"));
        EXPECT_FALSE(fs::exists(game / simulator::sessionRecordName));
    };
    // How many keys are needed depends on which boxes a failure brings up, so one is added
    // whenever the queue is empty.
    presenter.onKey = [this] {
        if (presenter.pendingKeys() == 0) {
            presenter.pushKey(' ');
        }
    };
    const auto steps = testing_support::faultSteps([&] {
        interrupt();
        simulator::recoverGameFiles(graphics, ctx);
    });
    // Guards against a sweep that finds hardly any steps and so passes without testing much.
    ASSERT_GT(steps.size(), 10u);
    int ended = 0;
    for (const testing_support::FaultStep& step : steps) {
        SCOPED_TRACE(testing_support::describe(step));
        // Runs outside runWithFault, so the failure strikes the recovery and not the preparation.
        interrupt();
        presenter.screens.clear();
        bool endedNow = false;
        ASSERT_TRUE(testing_support::runWithFault(step, [&] {
            try {
                simulator::recoverGameFiles(graphics, ctx);
            } catch (const platform::ProgramExit& exit) {
                EXPECT_EQ(exit.status, 1);
                endedNow = true;
            }
        }));
        // An ended program must have left enough behind for this second, undisturbed start to
        // finish the work. A run that did not end gets no second start and has to meet the same
        // checks by itself.
        if (endedNow) {
            ++ended;
            ASSERT_FALSE(presenter.boxes().empty());
            EXPECT_EQ(presenter.boxes().back().title, "Error !!!");
            simulator::recoverGameFiles(graphics, ctx);
        }
        expectPutBack();
    }
    // At least one step must end the program, or the branch above would never have been tried.
    EXPECT_GT(ended, 0);
}

TEST_F(InterruptedSession, NothingToPutBackShowsNothing) {
    EXPECT_TRUE(startAgain().empty());
    // Written directly, since writeRecord would encode a complete record. The first start showed
    // no box, so the one counted next belongs to this record.
    writeFile(game / simulator::sessionRecordName, "korvant session 1\nlabel cut");
    EXPECT_EQ(startAgain().size(), 1u) << "a damaged record is told";
}

}  // namespace
}  // namespace simulator_test
