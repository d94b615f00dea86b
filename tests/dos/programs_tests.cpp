#include "dos/programs.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "platform/folders.h"
#include "support/environment.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EnvironmentVariable;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;
using testing_support::writeScript;

// A program that writes its name and arguments, one a line, to `record`.
void writeRecorder(const fs::path& path, const std::string& record, int status = 0) {
    writeScript(path, "printf '%s\\n' \"$0\" \"$@\" > " + record + "\nexit " +
                          std::to_string(status) + "\n");
}

class PlatformProcess : public ::testing::Test {
protected:
    TempFolder temp;
};

TEST_F(PlatformProcess, RunsAProgramOfTheCurrentFolderWithItsArguments) {
    writeRecorder(temp / "Child.EXE", "args.txt", 3);
    EXPECT_EQ(dos::runProgram("child", {"a b", "-x", ""}), 3);
    EXPECT_EQ(readFile(temp / "args.txt"), "./Child.EXE\na b\n-x\n\n");

    EXPECT_EQ(dos::runProgram("CHILD.exe", {}), 3);
    EXPECT_EQ(readFile(temp / "args.txt"), "./Child.EXE\n");
}

TEST_F(PlatformProcess, TriesTheNameThenComThenExe) {
    writeScript(temp / "tool.exe", "echo exe > ran.txt\n");
    writeScript(temp / "TOOL.COM", "echo com > ran.txt\n");
    EXPECT_EQ(dos::runProgram("tool", {}), 0);
    EXPECT_EQ(readFile(temp / "ran.txt"), "com\n");

    writeScript(temp / "Tool", "echo plain > ran.txt\n");
    EXPECT_EQ(dos::runProgram("tool", {}), 0);
    EXPECT_EQ(readFile(temp / "ran.txt"), "plain\n");
}

TEST_F(PlatformProcess, FindsNothingOutsideTheCurrentFolder) {
    writeRecorder(temp / "sub/child.exe", "args.txt");
    EXPECT_EQ(dos::runProgram("child", {}), -1);
    EXPECT_EQ(dos::runProgram("sub\\child", {}), -1);
    EXPECT_EQ(dos::runProgram("sub/child.exe", {}), -1);
    EXPECT_EQ(dos::runProgram("sh", {"-c", "echo x > args.txt"}), -1);  // no PATH search
    EXPECT_EQ(dos::runProgram("", {}), -1);
    EXPECT_EQ(dos::runProgram("sub", {}), -1);  // a folder is no program
    EXPECT_FALSE(fs::exists(temp / "args.txt"));
    EXPECT_FALSE(fs::exists(temp / "sub/args.txt"));
}

TEST_F(PlatformProcess, AProgramThatCannotStartGivesMinusOne) {
    writeFile(temp / "plain.exe", "#!/bin/sh\nexit 0\n");  // not executable
    EXPECT_EQ(dos::runProgram("plain", {}), -1);
    writeFile(temp / "broken.exe", "#!/no/such/interpreter\n");
    fs::permissions(temp / "broken.exe", fs::perms(0755));
    EXPECT_EQ(dos::runProgram("broken", {}), -1);
    // A program of its own that ends with 127 is not taken for a failed start.
    writeScript(temp / "ends.exe", "exit 127\n");
    EXPECT_EQ(dos::runProgram("ends", {}), 127);
}

TEST_F(PlatformProcess, TheWaitingProgramOutlivesAnInterruptAtTheTerminal) {
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &before), 0);
    // Ctrl-C at the terminal reaches the whole process group; here it is sent to the parent.
    writeScript(temp / "sim.exe", "kill -INT $PPID\nexit 6\n");
    EXPECT_EQ(dos::runProgram("sim", {}), 6);
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(PlatformProcess, BatchFileRunsThroughTheInterpreterWithoutCarriageReturns) {
    const EnvironmentVariable noComspec("COMSPEC", nullptr);
    // DOS echo keeps the blank before ">"; redirected text gets DOS line ends.
    writeFile(temp / "GO05.BAT",
              "echo one > out.txt\r\necho two>>out.txt\r\nchoice /c:abcd /t:d,1\r\n\x1a");
    EXPECT_EQ(dos::runBatchFile("go05.bat", temp.path().string(), "\\"), 4);
    EXPECT_EQ(readFile(temp / "out.txt"), "one \r\ntwo\r\n");
    EXPECT_FALSE(fs::exists(temp / "out.txt\r"));

    writeFile(temp / "ok.bat", "echo fine> ok.txt\r\n\x1a");
    EXPECT_EQ(dos::runBatchFile("OK.BAT", temp.path().string(), "\\"), 0);
    EXPECT_EQ(readFile(temp / "ok.txt"), "fine\r\n");
}

TEST_F(PlatformProcess, BatchFileRunsThroughComspecWhenSet) {
    writeRecorder(temp / "Command.Com", "comspec.txt", 5);
    const std::string comspec = (temp / "Command.Com").string();
    const EnvironmentVariable interpreter("COMSPEC", comspec.c_str());
    writeFile(temp / "GO05.BAT", "echo never > out.txt\r\n");
    EXPECT_EQ(dos::runBatchFile("go05.bat", temp.path().string(), "\\"), 5);
    EXPECT_EQ(readFile(temp / "comspec.txt"), comspec + "\n/c\nGO05.BAT\n");
    EXPECT_FALSE(fs::exists(temp / "out.txt"));
}

TEST_F(PlatformProcess, BatchFileThatCannotRunGivesMinusOne) {
    {
        const EnvironmentVariable noComspec("COMSPEC", nullptr);
        EXPECT_EQ(dos::runBatchFile("missing.bat", temp.path().string(), "\\"), -1);
    }
    writeFile(temp / "go.bat", "echo x\r\n");
    const std::string missing = (temp / "no-such-interpreter").string();
    const EnvironmentVariable badComspec("COMSPEC", missing.c_str());
    EXPECT_EQ(dos::runBatchFile("go.bat", temp.path().string(), "\\"), -1);
    EXPECT_EQ(dos::runBatchFile("missing.bat", temp.path().string(), "\\"), -1);
}

TEST_F(PlatformProcess, TheBatchStartsInItsFolderOfTheDrive) {
    const EnvironmentVariable noComspec("COMSPEC", nullptr);
    writeFile(temp / "CarSet/go.bat", "cd > where.txt\r\n");
    ASSERT_TRUE(platform::setCurrentFolder("carset"));
    EXPECT_EQ(dos::runBatchFile("go.bat", temp.path().string(), "\\carset"), 0);
    EXPECT_EQ(readFile(temp / "CarSet/where.txt"), "C:\\CARSET\r\n");
}

}  // namespace
