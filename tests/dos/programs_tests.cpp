#include "dos/programs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "child_recorder.h"
#include "platform/folders.h"
#include "platform/host/host.h"
#include "platform/process.h"
#include "support/environment.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EnvironmentVariable;
using testing_support::readFile;
using testing_support::RecorderSetup;
using testing_support::TempFolder;
using testing_support::writeFile;
using testing_support::writeRecorder;

// A program that writes its name and arguments, one a line, to `record`.
RecorderSetup recording(const std::string& record, int status = 0) {
    return {.record = record, .status = status, .name = true};
}

// The name a program of the current folder is started by.
std::string startedAs(const std::string& name) {
    return platform::host::entryPath("", name);
}

class PlatformProcess : public ::testing::Test {
protected:
    TempFolder temp;
};

TEST_F(PlatformProcess, RunsAProgramOfTheCurrentFolderWithItsArguments) {
    writeRecorder(temp / "Child.EXE", recording("args.txt", 3));
    EXPECT_EQ(dos::runProgram("child", {"a b", "-x", ""}), 3);
    EXPECT_EQ(readFile(temp / "args.txt"), startedAs("Child.EXE") + "\na b\n-x\n\n");

    EXPECT_EQ(dos::runProgram("CHILD.exe", {}), 3);
    EXPECT_EQ(readFile(temp / "args.txt"), startedAs("Child.EXE") + "\n");
}

TEST_F(PlatformProcess, TriesTheNameThenComThenExe) {
    writeRecorder(temp / "tool.exe", {.record = "ran.txt", .text = "exe"});
    writeRecorder(temp / "TOOL.COM", {.record = "ran.txt", .text = "com"});
    EXPECT_EQ(dos::runProgram("tool", {}), 0);
    EXPECT_EQ(readFile(temp / "ran.txt"), "com\n");
#ifndef _WIN32
    // Windows starts no program from a file without an extension.
    writeRecorder(temp / "Tool", {.record = "ran.txt", .text = "plain"});
    EXPECT_EQ(dos::runProgram("tool", {}), 0);
    EXPECT_EQ(readFile(temp / "ran.txt"), "plain\n");
#endif
}

TEST_F(PlatformProcess, FindsNothingOutsideTheCurrentFolder) {
    writeRecorder(temp / "sub/child.exe", recording("args.txt"));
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
    writeRecorder(temp / "ends.exe", {.status = 127});
    EXPECT_EQ(dos::runProgram("ends", {}), 127);
}

TEST_F(PlatformProcess, BatchFileRunsThroughTheInterpreterWithoutCarriageReturns) {
    const EnvironmentVariable noComspec("COMSPEC", nullptr);
    // DOS echo keeps the blank before ">"; redirected text gets DOS line ends.
    writeFile(temp / "GO05.BAT",
              "echo one > out.txt\r\necho two>>out.txt\r\nchoice /c:abcd /t:d,1\r\n\x1a");
    // No key for CHOICE: an empty standard input of the test's own, never the terminal of
    // whoever runs the tests.
    writeFile(temp / "no-keys", "");
    const testing_support::StreamRedirect noKeys(0, temp / "no-keys");
    EXPECT_EQ(dos::runBatchFile("go05.bat", temp.path().string(), "\\"), 4);
    EXPECT_EQ(readFile(temp / "out.txt"), "one \r\ntwo\r\n");
    EXPECT_FALSE(fs::exists(temp / "out.txt\r"));

    writeFile(temp / "ok.bat", "echo fine> ok.txt\r\n\x1a");
    EXPECT_EQ(dos::runBatchFile("OK.BAT", temp.path().string(), "\\"), 0);
    EXPECT_EQ(readFile(temp / "ok.txt"), "fine\r\n");
}

// A set COMSPEC is the user's choice of interpreter where no system sets it; on Windows,
// which gives every program COMSPEC, the batch runs in the DOS layer's own interpreter.
TEST_F(PlatformProcess, BatchFileRunsThroughComspecWhereTheUserSetIt) {
    writeRecorder(temp / "Command.Com", recording("comspec.txt", 5));
    const std::string comspec = (temp / "Command.Com").string();
    const EnvironmentVariable interpreter("COMSPEC", comspec.c_str());
    writeFile(temp / "GO05.BAT", "echo own > out.txt\r\n");
    const int status = dos::runBatchFile("go05.bat", temp.path().string(), "\\");
    if (platform::host::hostSetsComspec()) {
        EXPECT_EQ(dos::userCommandInterpreter(), "");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readFile(temp / "out.txt"), "own \r\n");
        EXPECT_FALSE(fs::exists(temp / "comspec.txt"));
    } else {
        EXPECT_EQ(dos::userCommandInterpreter(), comspec);
        EXPECT_EQ(status, 5);
        EXPECT_EQ(readFile(temp / "comspec.txt"), comspec + "\n/c\nGO05.BAT\n");
        EXPECT_FALSE(fs::exists(temp / "out.txt"));
    }
}

TEST_F(PlatformProcess, BatchFileThatCannotRunGivesMinusOne) {
    {
        const EnvironmentVariable noComspec("COMSPEC", nullptr);
        EXPECT_EQ(dos::runBatchFile("missing.bat", temp.path().string(), "\\"), -1);
    }
    writeFile(temp / "go.bat", "@echo x> x.txt\r\n");
    const std::string missing = (temp / "no-such-interpreter").string();
    const EnvironmentVariable badComspec("COMSPEC", missing.c_str());
    // An interpreter that is not there cannot run it, where COMSPEC is the user's.
    const int expected = platform::host::hostSetsComspec() ? 0 : -1;
    EXPECT_EQ(dos::runBatchFile("go.bat", temp.path().string(), "\\"), expected);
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
