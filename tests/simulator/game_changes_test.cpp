#include "simulator/game_changes.h"

#include <gtest/gtest.h>

#include "formats/session_record.h"
#include "platform/text.h"
#include "sim_fixture.h"
#include "simulator/session_paths.h"
#include "simulator/strength.h"

namespace fs = std::filesystem;
using testing_support::isReadOnly;
using testing_support::readFile;
using testing_support::writeFile;

namespace simulator_test {
namespace {

class InterruptedSession : public SessionTest {
protected:
    std::string optionsPath() const {
        return simulator::optionsFilePath(platform::lowerCase(game.string()));
    }
    void writeRecord(const formats::SessionRecord& record) {
        writeFile(game / simulator::sessionRecordName, formats::encodeSessionRecord(record));
    }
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
    const std::vector<formats::PutBackFile> hostile = {
        {formats::PutBackFile::Kind::Whole, (temp / "player.txt").string(), true, "forged"},
        {formats::PutBackFile::Kind::Absent, (temp / "player.txt").string(), false, ""},
        {formats::PutBackFile::Kind::Block, (game / "indy.exe").string(), false, "forged"},
    };
    for (const formats::PutBackFile& file : hostile) {
        presenter.screens.clear();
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

TEST_F(InterruptedSession, NothingToPutBackShowsNothing) {
    EXPECT_TRUE(startAgain().empty());
    writeFile(game / simulator::sessionRecordName, "korvant session 1\nlabel cut");
    EXPECT_EQ(startAgain().size(), 1u) << "a damaged record is told";
}

}  // namespace
}  // namespace simulator_test
