// CHOICE /T takes its default when no key comes in its time, whatever standard input is: a
// terminal nobody types at, a pipe that stays open without data. A key that is there in time
// is taken at once, and a terminal is left in the mode it had.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "dos/batch.h"
#include "support/environment.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::StreamRedirect;
using testing_support::TempFolder;
using testing_support::writeFile;

// A descriptor as standard input while it lives.
class StandardInputFrom {
public:
    explicit StandardInputFrom(int fd) : saved_(::dup(STDIN_FILENO)) { ::dup2(fd, STDIN_FILENO); }
    ~StandardInputFrom() {
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }
    StandardInputFrom(const StandardInputFrom&) = delete;
    StandardInputFrom& operator=(const StandardInputFrom&) = delete;

private:
    int saved_;
};

// The two ends of an input: what standard input reads, and where the test writes keys.
struct InputEnds {
    int reader = -1;
    int writer = -1;
    ~InputEnds() {
        ::close(reader);
        ::close(writer);
    }
};

// A pseudo-terminal: its slave is the input, keys are typed at its master.
bool openTerminal(InputEnds& ends) {
    ends.writer = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (ends.writer < 0 || ::grantpt(ends.writer) != 0 || ::unlockpt(ends.writer) != 0) {
        return false;
    }
    const char* slave = ::ptsname(ends.writer);
    ends.reader = slave == nullptr ? -1 : ::open(slave, O_RDWR | O_NOCTTY);
    return ends.reader >= 0;
}

bool openPipe(InputEnds& ends) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return false;
    }
    ends.reader = fds[0];
    ends.writer = fds[1];
    return true;
}

struct WaitCase {
    const char* name;
    bool terminal;
    std::string typed;  // keys there before CHOICE reads
    int errorLevel;
    bool waits;  // the whole timeout passes
    std::string shown;
};

class ChoiceWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(ChoiceWait, TheTimeoutHoldsWhateverTheInput) {
    const WaitCase& c = GetParam();
    TempFolder temp;
    const fs::path work = temp / "work";
    writeFile(work / "test.bat", "@choice /c:yn /t:n,1 Go\r\n");
    InputEnds ends;
    ASSERT_TRUE(c.terminal ? openTerminal(ends) : openPipe(ends));
    termios before{};
    if (c.terminal) {
        ASSERT_EQ(::tcgetattr(ends.reader, &before), 0);
    }
    if (!c.typed.empty()) {
        ASSERT_EQ(::write(ends.writer, c.typed.data(), c.typed.size()),
                  static_cast<ssize_t>(c.typed.size()));
    }
    dos::BatchSetting setting;
    setting.gameFolder = work.string();
    int status = -1;
    const auto started = std::chrono::steady_clock::now();
    {
        const StandardInputFrom in(ends.reader);
        const StreamRedirect out(STDOUT_FILENO, temp / "out");
        const StreamRedirect err(STDERR_FILENO, temp / "err");
        status = dos::interpretBatchFile(setting, "test.bat");
    }
    const auto took = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(status, c.errorLevel);
    EXPECT_EQ(readFile(temp / "out"), c.shown);
    EXPECT_LT(took, std::chrono::seconds(10));
    if (c.waits) {
        EXPECT_GE(took, std::chrono::milliseconds(900));
    } else {
        EXPECT_LT(took, std::chrono::milliseconds(900));
    }
    if (c.terminal) {
        termios after{};
        ASSERT_EQ(::tcgetattr(ends.reader, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ChoiceWait,
    ::testing::Values(WaitCase{"terminal_without_a_key", true, "", 2, true, "Go[Y,N]?N\n"},
                      WaitCase{"terminal_with_a_key", true, "y", 1, false, "Go[Y,N]?Y\n"},
                      WaitCase{"terminal_with_other_keys_only", true, "xq", 2, true, "Go[Y,N]?N\n"},
                      WaitCase{"pipe_open_without_data", false, "", 2, true, "Go[Y,N]?N\n"},
                      WaitCase{"pipe_with_a_key", false, "Y", 1, false, "Go[Y,N]?Y\n"}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// Ctrl-C at the terminal (SIGINT) ends a CHOICE that waits without a time limit, and the
// batch stops there.
TEST(ChoiceInterrupt, CtrlCEndsTheWaitForAKey) {
    TempFolder temp;
    const fs::path work = temp / "work";
    writeFile(work / "test.bat", "@choice /c:yn\r\n@echo after\r\n");
    InputEnds ends;
    ASSERT_TRUE(openPipe(ends));
    dos::BatchSetting setting;
    setting.gameFolder = work.string();
    std::thread pressCtrlC([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(::getpid(), SIGINT);
    });
    const auto started = std::chrono::steady_clock::now();
    {
        const StandardInputFrom in(ends.reader);
        const StreamRedirect out(STDOUT_FILENO, temp / "out");
        const StreamRedirect err(STDERR_FILENO, temp / "err");
        dos::interpretBatchFile(setting, "test.bat");
    }
    pressCtrlC.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(readFile(temp / "out"), "[Y,N]?\n");
    EXPECT_EQ(readFile(temp / "err"), "^C\n");
}

}  // namespace
