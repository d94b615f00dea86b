// Ctrl-C at the terminal, sent as the POSIX signal it is: the program waiting for a child
// outlives it, and a batch file stops as at Ctrl-Break.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "dos/batch.h"
#include "dos/programs.h"
#include "support/environment.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::StreamRedirect;
using testing_support::TempFolder;
using testing_support::writeFile;
using testing_support::writeScript;

TEST(Interrupts, TheWaitingProgramOutlivesAnInterruptAtTheTerminal) {
    TempFolder temp;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &before), 0);
    // Ctrl-C at the terminal reaches the whole process group; here it is sent to the parent.
    writeScript(temp / "sim.exe", "kill -INT $PPID\nexit 6\n");
    EXPECT_EQ(dos::runProgram("sim", {}), 6);
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(Interrupts, CtrlCStopsTheBatchAndTheProgramGoesOn) {
    TempFolder temp;
    const fs::path work = temp / "work";
    writeFile(work / "test.bat", "@echo off\r\n:again\r\ngoto again\r\n");
    writeFile(temp / "input", "");
    std::thread pressCtrlC([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(::getpid(), SIGINT);
    });
    const auto started = std::chrono::steady_clock::now();
    dos::BatchSetting setting;
    setting.gameFolder = work.string();
    setting.commandLimit = 1L << 40;
    {
        const StreamRedirect in(STDIN_FILENO, temp / "input");
        const StreamRedirect out(STDOUT_FILENO, temp / "out");
        const StreamRedirect err(STDERR_FILENO, temp / "err");
        dos::interpretBatchFile(setting, "test.bat");
    }
    pressCtrlC.join();
    EXPECT_EQ(readFile(temp / "err"), "^C\n");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

}  // namespace
