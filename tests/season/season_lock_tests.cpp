// One korvant per season folder: a korvant started while another one holds the season shows
// the holder's process id and ends with status 1, touching nothing; a holder that was killed
// leaves nothing behind that blocks the next start. The holder is a real second process: a
// korvant forked from the test, its keys sent through a pipe.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/folder_listings.h"
#include "season/korvant.h"
#include "season/season_lock.h"
#include "season_folder.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;

// A presenter for a korvant in another process: each key is the next byte of a pipe; the end
// of the pipe closes the window.
class PipePresenter : public screen::HeadlessPresenter {
public:
    explicit PipePresenter(int fd) : fd_(fd) {}
    int waitKey(const screen::Pixels&) override {
        unsigned char key = 0;
        if (::read(fd_, &key, 1) != 1) {
            throw screen::CloseRequested{};
        }
        return key;
    }

private:
    int fd_;
};

// A korvant running in a child process on the current folder.
class OtherKorvant {
public:
    OtherKorvant() {
        int fds[2];
        if (::pipe(fds) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        // A forked child would share this process's folder watch and take its change
        // notifications; each process starts its own after the fork instead.
        platform::host::forgetFolderListings();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[1]);
            PipePresenter presenter(fds[0]);
            testing_support::FakeClock clock;
            ::_exit(korvant::runKorvant(presenter, clock));
        }
        ::close(fds[0]);
        keys_ = fds[1];
    }
    ~OtherKorvant() {
        if (keys_ >= 0) {
            ::close(keys_);
        }
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    OtherKorvant(const OtherKorvant&) = delete;
    OtherKorvant& operator=(const OtherKorvant&) = delete;

    pid_t pid() const { return pid_; }

    // True once the lock file names this process (it holds the season).
    bool waitUntilHolding() const {
        const std::string expected = std::to_string(pid_) + "\n";
        for (int i = 0; i < 500; ++i) {
            if (fs::exists(seasonLock()) && readFile(seasonLock()) == expected) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void sendKeys(const std::string& keys) const {
        ASSERT_EQ(::write(keys_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Waits for the end; the exit status, or -1 when it did not exit normally.
    int waitForEnd() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ended_ = true;
    }

private:
    static fs::path seasonLock() { return fs::current_path() / korvant::seasonLockFileName; }

    pid_t pid_ = -1;
    int keys_ = -1;
    bool ended_ = false;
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
                "Process id of that korvant: " + std::to_string(holder.pid()),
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
    EXPECT_EQ(readFile(folder / korvant::seasonLockFileName), std::to_string(::getpid()) + "\n");
}

// A season pack may carry anything under the lock file's name: a link is never followed and
// a folder or FIFO is no lock; korvant says so and ends, the link's target untouched.
TEST_F(SeasonLock, LockFileThatIsNoPlainFileIsRefused) {
    struct Case {
        const char* what;
        void (*plant)(const fs::path& lock, const fs::path& target);
    };
    const Case cases[] = {
        {"link",
         [](const fs::path& lock, const fs::path& target) { fs::create_symlink(target, lock); }},
        {"folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
        {"fifo",
         [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path lock = folder / korvant::seasonLockFileName;
        const fs::path target = folder / "outside.txt";
        testing_support::writeFile(target, "outside\n");
        fs::remove_all(lock);
        c.plant(lock, target);
        folder.presenter.screens.clear();
        folder.presenter.pushKeys(" ");
        const RunResult result = folder.run();
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(
            folder.presenter.boxes(),
            std::vector<MessageBoxText>{messageBox(
                "Error !!!", screen::red,
                "The season lock file could not be opened:", korvant::seasonLockFileName,
                "Korvant must be able to write in its own folder !", "Press any key to exit")});
        EXPECT_EQ(readFile(target), "outside\n");
        fs::remove_all(lock);
    }
}

}  // namespace
}  // namespace season_test
