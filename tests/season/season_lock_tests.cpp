// One korvant per season folder: a korvant started while another one holds the season shows
// the holder's process id and ends with status 1, touching nothing; a holder that was killed
// leaves nothing behind that blocks the next start. The holder is a real second process: a
// korvant of its own program, its keys sent through a pipe.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/file_lock.h"
#include "season/korvant.h"
#include "season/season_lock.h"
#include "season_folder.h"
#include "support/background_program.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;

// A korvant running in a process of its own on the current folder.
class OtherKorvant {
public:
    OtherKorvant() : program_(SEASON_HOLDER, output_ / "holder.txt") {}

    // Its process id, from the first line it prints (its line end is the host's); empty when
    // none came.
    std::string pid() const {
        for (int i = 0; i < 1000; ++i) {
            const std::string printed = readFile(output_ / "holder.txt");
            if (printed.find('\n') != std::string::npos) {
                return printed.substr(0, printed.find_first_not_of("0123456789"));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

    // Success once the lock file names this process (it holds the season).
    testing::AssertionResult waitUntilHolding() const {
        const std::string id = pid();
        if (id.empty()) {
            return testing::AssertionFailure() << "the holder printed no process id";
        }
        for (int i = 0; i < 1000; ++i) {
            if (fs::exists(seasonLock()) && readFile(seasonLock()) == id + "\n") {
                return testing::AssertionSuccess();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return testing::AssertionFailure()
               << "the lock file holds \"" << readFile(seasonLock()) << "\", not process " << id
               << "; the holder printed \"" << readFile(output_ / "holder.txt") << "\"";
    }
    void sendKeys(const std::string& keys) const { ASSERT_TRUE(program_.send(keys)); }
    // Waits for the end; the exit status.
    int waitForEnd() { return program_.waitForEnd(); }
    void kill() {
        const std::string id = pid();
        ASSERT_FALSE(id.empty()) << "the holder printed no process id";
        program_.kill(id);
    }

private:
    static fs::path seasonLock() { return fs::current_path() / korvant::seasonLockFileName; }

    // Outside the season folder, whose files the tests compare.
    testing_support::ScratchFolder output_{"holder"};
    testing_support::BackgroundProgram program_;
};

class SeasonLock : public testing::Test {
protected:
    SeasonLock() { folder.prepareDemoSeason(); }

    // Runs a second korvant in-process while the other holds the season: its box, status 1,
    // and every file below the season folder as it was.
    void expectRefused(const OtherKorvant& holder) {
        const auto before = filesBelow(folder.root());
        folder.presenter.pushKeys(" ");
        const RunResult result = folder.run();
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(folder.presenter.pendingKeys(), 0u);
        EXPECT_EQ(
            folder.presenter.boxes(),
            std::vector<MessageBoxText>{messageBox(
                "Error !!!", screen::red, "This season is open in another korvant !",
                "Process id of that korvant: " + holder.pid(),
                "Finish or close that korvant, then run util again !", "Press any key to exit")});
        EXPECT_EQ(differingFiles(filesBelow(folder.root()), before), std::vector<std::string>{});
    }

    SeasonFolder folder;
};

TEST_F(SeasonLock, SecondKorvantIsRefusedAndTheFirstScoresTheRaceOnce) {
    OtherKorvant first;
    ASSERT_TRUE(first.waitUntilHolding());
    expectRefused(first);

    // The first korvant plays the race to its end: one race in the database, once.
    first.sendKeys(wholeDemoRace("q:1:miami:7", "r:1:miami:7"));
    EXPECT_EQ(first.waitForEnd(), 0);
    EXPECT_EQ(folder.stateFileBytes().substr(0, 1), "\x52");
    const std::string database = readFile(folder / "korvant.pts");
    ASSERT_FALSE(database.empty());
    std::size_t lines = 0;
    for (std::size_t at = database.find("\r\n"); at != std::string::npos;
         at = database.find("\r\n", at + 2)) {
        const std::size_t start = database.rfind("\r\n", at - 1);
        const std::string line =
            database.substr(start == std::string::npos ? 0 : start + 2, at - start);
        EXPECT_EQ(std::atoi(line.c_str() + 46), 1) << "starts in: " << line;
        ++lines;
    }
    EXPECT_EQ(lines, 26u);
}

TEST_F(SeasonLock, KilledHolderDoesNotBlockTheNextStart) {
    OtherKorvant holder;
    ASSERT_TRUE(holder.waitUntilHolding());
    expectRefused(holder);
    holder.kill();

    folder.presenter.screens.clear();
    folder.presenter.pushKeys("n\x1b");
    const RunResult result = folder.run();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(folder.presenter.pendingKeys(), 0u);
    // The car-set question, then the race menu: no box of the lock.
    EXPECT_EQ(
        folder.presenter.boxes(),
        std::vector<MessageBoxText>{messageBox(
            "Question !!!", 0, "Would you like to run patch to update carset",
            "with all the cars painting and 'drivers2.txt' values ?", "Select (Y=yes or N=no)",
            "WARNING: if you select NO - the standings may be incorrect !!!")});
    EXPECT_EQ(highlightedItem(folder.presenter.screens.back()), 0);
    // The new holder's process id replaced the dead one's.
    EXPECT_EQ(readFile(folder / korvant::seasonLockFileName), platform::processIdText() + "\n");
}

// A season pack may carry a folder under the lock file's name: it is no lock; korvant says so
// and ends.
TEST_F(SeasonLock, LockFileThatIsAFolderIsRefused) {
    fs::create_directory(folder / korvant::seasonLockFileName);
    expectLockFileRefused(folder);
}

}  // namespace
}  // namespace season_test
