// What the host programs korvant starts get of a race batch file: this program's own
// environment, never the variables the batch set; m-forge only from where korvant put it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_recorder.h"
#include "dos/batch.h"
#include "dos/programs.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "support/dos_program.h"
#include "support/environment.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EnvironmentVariable;
using testing_support::hostProgram;
using testing_support::readFile;
using testing_support::StreamRedirect;
using testing_support::TempFolder;
using testing_support::writeFile;
using testing_support::writeRecorder;

std::set<std::string> linesOf(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.insert(line);
    }
    return lines;
}

// A game folder ("work", current) with a fake DOSBox (the one KORVANT_DOSBOX names) and a fake
// m-forge that write their arguments and environment beside it.
class ChildEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(work);
        fs::current_path(work);
        writeRecorder(dosbox, {.record = (temp / "dosbox.txt").string(), .environment = true});
        writeRecorder(mForge, {.record = (temp / "m-forge.txt").string(), .environment = true});
    }

    // Every variable of this program's that a child needs is in `record`, and nothing else:
    // none of the batch's values, and no other variable of this program's.
    void expectOwnEnvironment(const std::string& record) const {
        const std::set<std::string> lines = linesOf(record);
        const std::vector<std::string> own = platform::childEnvironment();
        for (const std::string& entry : own) {
            EXPECT_EQ(lines.count(entry), 1u) << entry << " missing in:\n" << record;
        }
        for (const char* forbidden : {"LD_PRELOAD=", "SDL_DISKAUDIOFILE=", "SDL_AUDIODRIVER=disk",
                                      "HOME=.", "PATH=.", "KORVANT_TEST_MARK=", "RACE="}) {
            for (const std::string& line : lines) {
                EXPECT_FALSE(line.starts_with(forbidden)) << line;
            }
        }
        EXPECT_EQ(lines.count("SDL_VIDEODRIVER=dummy"), 1u) << record;
    }

    TempFolder temp;
    fs::path work = temp / "work";
    fs::path dosbox = hostProgram(temp / "bin", "dosbox");
    fs::path mForge = hostProgram(temp / "tools", "m-forge");
    EnvironmentVariable setting{"KORVANT_DOSBOX", dosbox};
    EnvironmentVariable mark{"KORVANT_TEST_MARK", "this program's own"};
    EnvironmentVariable video{"SDL_VIDEODRIVER", "dummy"};
    EnvironmentVariable home{"HOME", temp.path()};
};

TEST_F(ChildEnvironment, WhatABatchSetsNeverReachesAProgramItStarts) {
    writeFile(work / "mip01.exe", testing_support::bareMzProgram());
    writeFile(work / "go01.bat",
              "@echo off\r\nset LD_PRELOAD=.\\mip01.exe\r\nset SDL_AUDIODRIVER=disk\r\n"
              "set SDL_DISKAUDIOFILE=..\\s2.txt\r\nset HOME=.\r\nset PATH=.\r\nset RACE=01\r\n"
              "mip01\r\nm-forge --version\r\n");
    dos::BatchSetting batch;
    batch.gameFolder = work.string();
    batch.mForge = mForge.string();
    writeFile(temp / "in", "");
    {
        const StreamRedirect in(0, temp / "in");
        const StreamRedirect err(2, temp / "err");
        EXPECT_EQ(dos::interpretBatchFile(batch, "go01.bat"), 0);
    }
    EXPECT_EQ(readFile(temp / "err"), "");
    ASSERT_TRUE(fs::exists(temp / "dosbox.txt"));
    ASSERT_TRUE(fs::exists(temp / "m-forge.txt"));
    expectOwnEnvironment(readFile(temp / "dosbox.txt"));
    expectOwnEnvironment(readFile(temp / "m-forge.txt"));
    EXPECT_EQ(readFile(temp / "m-forge.txt").rfind("--version\n", 0), 0u);
}

// The simulator, a host program or a DOS program in DOSBox, gets the same environment.
TEST_F(ChildEnvironment, TheSimulatorGetsThisProgramsOwnNeeds) {
    writeRecorder(hostProgram(work, "host"),
                  {.record = (temp / "host.txt").string(), .environment = true});
    writeFile(work / "indy.exe", testing_support::bareMzProgram());
    EXPECT_EQ(dos::runProgram("host", {"-q"}), 0);
    EXPECT_EQ(dos::runProgram("indy", {"-q"}), 0);
    for (const char* record : {"host.txt", "dosbox.txt"}) {
        ASSERT_TRUE(fs::exists(temp / record)) << record;
        expectOwnEnvironment(readFile(temp / record));
    }
}

TEST(ChildEnvironmentNames, OnlyWhatAProgramNeedsToRunAndShowItself) {
    for (const char* name : {"HOME", "PATH", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                             "LANG", "LC_ALL", "LC_CTYPE", "TERM", "SDL_VIDEODRIVER"}) {
#ifdef _WIN32
        if (std::string_view(name) != "PATH" && std::string_view(name) != "SDL_VIDEODRIVER") {
            continue;
        }
#endif
        EXPECT_TRUE(platform::isChildVariable(name)) << name;
    }
    for (const char* name :
         {"LD_PRELOAD", "LD_LIBRARY_PATH", "SDL_DISKAUDIOFILE", "SDL_VIDEO_GL_DRIVER",
          "KORVANT_DOSBOX", "COMSPEC_X", "LC_", "PYTHONPATH", "RACE"}) {
        EXPECT_FALSE(platform::isChildVariable(name)) << name;
    }
#ifdef _WIN32
    for (const char* name :
         {"SystemRoot", "SYSTEMROOT", "TEMP", "USERPROFILE", "APPDATA", "LOCALAPPDATA"}) {
        EXPECT_TRUE(platform::isChildVariable(name)) << name;
    }
#endif
}

// m-forge comes from beside this program only: one that a batch's PATH leads to never runs.
TEST(MForgeLookup, AnMForgeOnTheBatchsPathNeverRuns) {
    TempFolder temp;
    const fs::path work = temp / "work";
    fs::create_directories(work);
    const fs::path bin = temp / "bin";
    writeRecorder(hostProgram(bin, "m-forge"), {.record = (temp / "ran.txt").string()});
    ASSERT_FALSE(fs::exists(
        platform::host::besideOwnExecutable(platform::host::programFileName("m-forge"))));
    const EnvironmentVariable path("PATH", bin);
    writeFile(work / "go01.bat",
              "@set PATH=" + bin.string() + "\r\n@m-forge x -u\r\n@M-FORGE.EXE x -u\r\n");
    dos::BatchSetting setting;
    setting.gameFolder = work.string();
    writeFile(temp / "in", "");
    {
        const StreamRedirect in(0, temp / "in");
        const StreamRedirect err(2, temp / "err");
        dos::interpretBatchFile(setting, "go01.bat");
    }
    EXPECT_EQ(readFile(temp / "err"), "Bad command or file name\nBad command or file name\n");
    EXPECT_FALSE(fs::exists(temp / "ran.txt"));
}

// A file of the game folder with a second name outside it (a hard link): a batch appends
// nothing to it, empties it not, makes it read-only not, and neither renames nor deletes it.
TEST(BatchHardLinks, AFileWithASecondNameOutsideIsNeverChanged) {
    TempFolder temp;
    const fs::path work = temp / "work";
    const fs::path outside = temp / "outside.txt";
    writeFile(outside, "outside\r\n");
    fs::create_directories(work);
    std::error_code linked;
    fs::create_hard_link(outside, work / "linked.txt", linked);
    if (linked) {
        GTEST_SKIP() << "this host makes no hard links here: " << linked.message();
    }
    writeFile(work / "go01.bat",
              "@echo off\r\necho more>> linked.txt\r\necho new> linked.txt\r\n"
              "type linked.txt>> linked.txt\r\nattrib +r linked.txt\r\n"
              "ren linked.txt other.txt\r\ndel linked.txt\r\necho done\r\n");
    dos::BatchSetting setting;
    setting.gameFolder = work.string();
    writeFile(temp / "in", "");
    {
        const StreamRedirect in(0, temp / "in");
        const StreamRedirect out(1, temp / "out");
        const StreamRedirect err(2, temp / "err");
        dos::interpretBatchFile(setting, "go01.bat");
    }
    EXPECT_EQ(readFile(outside), "outside\r\n");
    EXPECT_EQ(fs::status(outside).permissions() & fs::perms::owner_write, fs::perms::owner_write);
    EXPECT_TRUE(fs::exists(work / "linked.txt"));
    EXPECT_FALSE(fs::exists(work / "other.txt"));
    EXPECT_EQ(readFile(temp / "out").substr(readFile(temp / "out").rfind("done")), "done\n");
    // Each refusal is told in words.
    const std::string told = readFile(temp / "out") + readFile(temp / "err");
    EXPECT_NE(told.find("File creation error - linked.txt"), std::string::npos) << told;
    EXPECT_NE(told.find("Access denied - linked.txt"), std::string::npos) << told;
}

}  // namespace
