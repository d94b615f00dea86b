#include "dos/dosbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "child_recorder.h"
#include "dos/batch.h"
#include "dos/programs.h"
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
using testing_support::writeScript;

const std::string mzProgram = testing_support::bareMzProgram();

// A game folder ("work", current) and a PATH of one folder that holds a fake `dosbox`: it
// writes the folder it runs in and its arguments, one a line, to dosbox.txt beside the game
// folder, says so on its standard output and ends with status 5.
class FakeDosbox : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(work);
        fs::current_path(work);
        writeFakeDosbox(dosbox, "dosbox.txt");
    }
    void writeFakeDosbox(const fs::path& program, const std::string& record) {
        writeRecorder(
            program,
            {.record = (temp / record).string(), .status = 5, .folder = true, .say = "dosbox ran"});
    }
    // What the fake recorded, the configuration file's name (in a scratch folder made anew
    // for each run) given as "{conf}"; that folder is gone once DOSBox has ended.
    std::string recorded(const std::string& record = "dosbox.txt") const {
        std::string text = readFile(temp / record);
        const std::size_t start = text.find("\n-conf\n");
        if (start == std::string::npos) {
            return text;
        }
        const std::size_t name = start + 7;
        const std::size_t end = text.find('\n', name);
        const fs::path configuration = text.substr(name, end - name);
        EXPECT_FALSE(fs::exists(configuration.parent_path())) << configuration;
        EXPECT_EQ(configuration.filename(), "dosbox.conf");
        EXPECT_EQ(fs::relative(configuration, temp.path()).string().rfind("..", 0), 0u)
            << "in the test's folder: " << configuration;
        return text.replace(name, end - name, "{conf}");
    }
    // What the fake records for a program run in `folder` with `command` ("PROG TAIL"), in
    // `dosFolder` when given.
    static std::string expectedRecord(const fs::path& folder, const std::string& command,
                                      const std::string& dosFolder = "") {
        return "cwd=" + folder.string() + "\n-conf\n{conf}\n-c\nmount c .\n-c\nc:\n" +
               (dosFolder.empty() ? "" : "-c\ncd " + dosFolder + "\n") +
               "-c\nz:\\config.com -securemode\n-c\n" + command + "\n-c\nexit\n";
    }

    TempFolder temp;
    fs::path work = temp / "game folder";
    fs::path bin = temp / "bin";
    fs::path dosbox = hostProgram(bin, "dosbox");
    EnvironmentVariable path{"PATH", bin};
    EnvironmentVariable noSetting{"KORVANT_DOSBOX", nullptr};
};

TEST_F(FakeDosbox, RunsADosProgramWithTheFolderMountedAndTheArgumentsAsItsTail) {
    writeFile(work / "GAME.EXE", mzProgram);
    EXPECT_EQ(dos::runProgram("game", {"-a", "b c"}), 5);
    EXPECT_EQ(recorded(), expectedRecord(work, "GAME.EXE -a b c"));

    writeFile(work / "tool.com", "\xb4\x4c\xcd\x21");  // a .COM program: no header at all
    EXPECT_EQ(dos::runProgram("TOOL", {}), 5);
    EXPECT_EQ(recorded(), expectedRecord(work, "tool.com"));
}

// An "MZ" header whose new header (at the offset at 3Ch) begins with `signature`.
std::string withNewHeader(std::string_view signature) {
    std::string image = "MZ" + std::string(0x3e, '\0');
    image[0x3c] = 0x40;
    return image + std::string(signature) + std::string(16, '\0');
}

TEST_F(FakeDosbox, TellsDosProgramsFromHostPrograms) {
    struct Case {
        const char* name;
        std::string bytes;
        bool dos;
    };
    const std::vector<Case> cases = {
        {"a.exe", mzProgram, true},
        {"b.exe", "ZM" + std::string(30, '\0'), true},
        {"c.com", "\xb4\x4c\xcd\x21", true},
        {"D.COM", "\xe9\x00\x00", true},
        {"e.com", "#!/bin/sh\nexit 0\n", false},
        {"f.com",
         "\x7f"
         "ELF\x02\x01",
         false},
        {"g.exe", "plain text", false},
        {"h", mzProgram, true},
        // Behind the "MZ" header a Windows program's "PE" header: the host runs it itself.
        // A DOS extender's "LE" is a DOS program still.
        {"pe.exe", withNewHeader("PE\0\0"), false},
        {"le.exe", withNewHeader("LE\0\0"), true},
    };
    for (const Case& c : cases) {
        writeFile(work / c.name, c.bytes);
        EXPECT_EQ(dos::isDosProgram(c.name), c.dos) << c.name;
    }
}

TEST_F(FakeDosbox, EveryFolderIsMountedAsDosboxsCurrentFolder) {
#ifdef _WIN32
    const fs::path odd = temp / "we ird %PATH%";  // Windows allows no quote in a name
#else
    const fs::path odd = temp / "we \"ird %PATH%";
#endif
    fs::create_directories(odd);
    fs::current_path(odd);
    writeFile(odd / "mip03.exe", mzProgram);
    EXPECT_EQ(dos::runProgram("mip03.exe", {"x"}), 5);
    EXPECT_EQ(recorded(), expectedRecord(odd, "mip03.exe x"));
}

TEST_F(FakeDosbox, TheSettingNamesTheDosboxToUse) {
    writeFile(work / "GAME.EXE", mzProgram);
    const fs::path stagingProgram = hostProgram(temp / "staging", "dosbox-staging");
    writeFakeDosbox(stagingProgram, "staging.txt");
    {
        const std::string staging = stagingProgram.string();
        const EnvironmentVariable setting("KORVANT_DOSBOX", staging.c_str());
        EXPECT_EQ(dos::findDosbox(), staging);
        EXPECT_EQ(dos::runProgram("game", {}), 5);
        EXPECT_EQ(recorded("staging.txt"), expectedRecord(work, "GAME.EXE"));
    }
    {
        writeFakeDosbox(hostProgram(bin, "mybox"), "mybox.txt");
        const EnvironmentVariable setting("KORVANT_DOSBOX", "mybox");
        EXPECT_EQ(dos::runProgram("game", {"1"}), 5);
        EXPECT_EQ(recorded("mybox.txt"), expectedRecord(work, "GAME.EXE 1"));
    }
    fs::remove(temp / "dosbox.txt");
    {
        const std::string missing = (temp / "no-such-dosbox").string();
        const EnvironmentVariable setting("KORVANT_DOSBOX", missing.c_str());
        EXPECT_EQ(dos::findDosbox(), "");
        EXPECT_EQ(dos::runProgram("game", {}), dos::runBadDosboxSetting);
        EXPECT_EQ(dos::badDosboxSetting(), missing);
        EXPECT_EQ(dos::runFailureText(dos::runBadDosboxSetting),
                  "KORVANT_DOSBOX names no DOSBox program: " + missing);
    }
    {
        // In quotes, with blanks around, as Windows users write a path with blanks.
        const std::string staging = "  \"" + stagingProgram.string() + "\" ";
        const EnvironmentVariable setting("KORVANT_DOSBOX", staging.c_str());
        EXPECT_EQ(fs::path(dos::findDosbox()), stagingProgram);
        EXPECT_EQ(dos::badDosboxSetting(), std::nullopt);
        EXPECT_EQ(dos::runProgram("game", {"q"}), 5);
        EXPECT_EQ(recorded("staging.txt"), expectedRecord(work, "GAME.EXE q"));
    }
    for (const char* empty : {"", "  ", "\"\""}) {
        const EnvironmentVariable setting("KORVANT_DOSBOX", empty);
        EXPECT_EQ(dos::dosboxSetting(), std::nullopt) << empty;
        EXPECT_EQ(fs::path(dos::findDosbox()), dosbox) << empty;
    }
    fs::remove(dosbox);
    EXPECT_EQ(dos::findDosbox(), "");
    EXPECT_EQ(dos::runProgram("game", {}), dos::runNoDosbox);
    EXPECT_FALSE(fs::exists(temp / "dosbox.txt"));
    // Each host's own advice.
#ifdef _WIN32
    EXPECT_NE(dos::runFailureText(dos::runNoDosbox).find("https://www.dosbox.com"),
              std::string::npos);
    EXPECT_EQ(dos::runFailureText(dos::runNoDosbox).find("apt-get"), std::string::npos);
#else
    EXPECT_NE(dos::runFailureText(dos::runNoDosbox).find("apt-get install dosbox"),
              std::string::npos);
#endif
}

// Without the setting and without one on the PATH, DOSBox is looked for where its Windows
// installers put it, below each Program Files folder.
TEST_F(FakeDosbox, DosboxIsFoundWhereItsInstallersPutIt) {
    fs::remove(dosbox);
    const fs::path programs = temp / "Program Files";
    const fs::path programs86 = temp / "Program Files (x86)";
    const EnvironmentVariable programFiles("ProgramFiles", programs);
    const EnvironmentVariable programFiles86("ProgramFiles(x86)", programs86);
    EXPECT_EQ(dos::findDosbox(), "");

    const fs::path staging = programs86 / "DOSBox Staging" / "dosbox.exe";
    writeFakeDosbox(staging, "staging.txt");
    EXPECT_EQ(fs::path(dos::findDosbox()), staging);
    const fs::path classic = programs86 / "DOSBox-0.74-3" / "DOSBox.exe";
    writeFakeDosbox(classic, "classic.txt");
    EXPECT_EQ(fs::path(dos::findDosbox()), classic);
    const fs::path x = programs / "DOSBox-X" / "dosbox-x.exe";
    writeFakeDosbox(x, "x.txt");
    EXPECT_EQ(fs::path(dos::findDosbox()), x);

    writeFile(work / "GAME.EXE", mzProgram);
    EXPECT_EQ(dos::runProgram("game", {}), 5);
    EXPECT_EQ(recorded("x.txt"), expectedRecord(work, "GAME.EXE"));
    // One on the PATH comes first.
    writeFakeDosbox(dosbox, "dosbox.txt");
    EXPECT_EQ(fs::path(dos::findDosbox()), dosbox);
}

TEST_F(FakeDosbox, RefusesTailsDosCannotHoldOrDosboxWouldChange) {
    writeFile(work / "GAME.EXE", mzProgram);
    const std::string longest(125, 'a');  // with its leading blank: 126 characters
    EXPECT_EQ(dos::runProgram("game", {longest}), 5);
    EXPECT_EQ(recorded(), expectedRecord(work, "GAME.EXE " + longest));
    fs::remove(temp / "dosbox.txt");

    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{longest + "b"},
                                               {"a", longest},
                                               {"x>out.txt"},
                                               {"a<b"},
                                               {"a|b"},
                                               {"%PATH%"},
                                               {"line\nbreak"}}) {
        EXPECT_EQ(dos::runProgram("game", arguments), dos::runCommandTailRefused)
            << arguments.front();
    }
    EXPECT_FALSE(fs::exists(temp / "dosbox.txt"));
    EXPECT_FALSE(fs::exists(work / "out.txt"));
}

TEST_F(FakeDosbox, ADosProgramNeedsADosName) {
    writeFile(work / "longname1.exe", mzProgram);
    writeFile(work / "two.dots.exe", mzProgram);
    EXPECT_EQ(dos::runProgram("longname1.exe", {}), dos::runNotStarted);
    EXPECT_EQ(dos::runProgram("two.dots.exe", {}), dos::runNotStarted);
    EXPECT_FALSE(fs::exists(temp / "dosbox.txt"));
    for (const char* name : {"INDY.EXE", "mip03.exe", "A", "GO_1-$.COM", "x."}) {
        EXPECT_TRUE(dos::isDosFileName(name)) << name;
    }
    for (const char* name : {"", ".exe", "indycar2.exex", "a b.exe", "a+b.com", "toolong99"}) {
        EXPECT_FALSE(dos::isDosFileName(name)) << name;
    }
}

TEST_F(FakeDosbox, BatchFilesRunDosProgramsThroughDosbox) {
    writeFile(work / "mip03.exe", mzProgram);
    writeFile(work / "go03.bat", "@echo off\r\nMIP03 fast cars> out.txt\r\necho after\r\n");
    dos::BatchSetting setting;
    setting.gameFolder = work.string();
    EXPECT_EQ(dos::interpretBatchFile(setting, "go03.bat"), 5);
    EXPECT_EQ(recorded(), expectedRecord(work, "mip03.exe fast cars"));
    EXPECT_EQ(readFile(work / "out.txt"), "dosbox ran\n");

    // Without DOSBox the batch file says so and goes on.
    fs::remove(dosbox);
    writeFile(temp / "in", "");
    {
        const StreamRedirect out(1, temp / "out");
        const StreamRedirect err(2, temp / "err");
        EXPECT_EQ(dos::interpretBatchFile(setting, "go03.bat"), 0);
    }
    EXPECT_EQ(readFile(temp / "out"), "after\n");
    EXPECT_EQ(readFile(temp / "err"), std::string(dos::runFailureText(dos::runNoDosbox)) + "\n");
}

TEST_F(FakeDosbox, ABatchFileMountsTheGameFolderAndStartsTheProgramInItsFolder) {
    writeFile(work / "CARS" / "WVYDH78" / "MIP03.EXE", mzProgram);
    writeFile(work / "TOOLS" / "PAINT.COM", "\xb4\x4c\xcd\x21");
    dos::BatchSetting setting;
    setting.gameFolder = work.string();
    setting.startFolder = "\\CARS\\WVYDH78";
    const auto record = [&](const std::string& command) {
        return expectedRecord(work, command, "\\CARS\\WVYDH78");
    };
    writeFile(work / "CARS" / "WVYDH78" / "go03.bat", "@mip03 x\r\n");
    EXPECT_EQ(dos::interpretBatchFile(setting, "go03.bat"), 5);
    EXPECT_EQ(recorded(), record("MIP03.EXE x"));
    writeFile(work / "CARS" / "WVYDH78" / "go03.bat", "@..\\..\\tools\\paint\r\n");
    EXPECT_EQ(dos::interpretBatchFile(setting, "go03.bat"), 5);
    EXPECT_EQ(recorded(), record("C:\\TOOLS\\PAINT.COM"));

    // A folder or program without a DOS name would be another name inside DOSBox.
    fs::remove(temp / "dosbox.txt");
    writeFile(work / "Long Folder Name" / "MIP03.EXE", mzProgram);
    writeFile(work / "Long Folder Name" / "go03.bat", "@mip03\r\n");
    setting.startFolder = "\\Long Folder Name";
    writeFile(temp / "in", "");
    {
        const StreamRedirect err(2, temp / "err");
        EXPECT_EQ(dos::interpretBatchFile(setting, "go03.bat"), 0);
    }
    EXPECT_EQ(readFile(temp / "err"),
              "A DOS program and its folders need DOS names (8.3) - mip03\n");
    EXPECT_FALSE(fs::exists(temp / "dosbox.txt"));
}

TEST_F(FakeDosbox, CtrlCThatEndsADosProgramStopsTheBatch) {
    writeRecorder(dosbox, {.interrupted = true});
    writeFile(work / "mip03.exe", mzProgram);
    writeFile(work / "go03.bat", "@echo off\r\nmip03\r\necho after\r\n");
    dos::BatchSetting setting;
    setting.gameFolder = work.string();
    {
        const StreamRedirect out(1, temp / "out");
        const StreamRedirect err(2, temp / "err");
        dos::interpretBatchFile(setting, "go03.bat");
    }
    EXPECT_EQ(readFile(temp / "out"), "");
    EXPECT_EQ(readFile(temp / "err"), "^C\n");
}

// The real DOSBox, headless, ended by `timeout` if it hangs, with a HOME of the test's own.
class RealDosbox : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string dosbox = [] {
#ifdef KORVANT_TEST_DOSBOX
            // The build's own Windows DOSBox: under Wine, Linux's dosbox (Z:\usr\bin\dosbox)
            // starts but is not waited for, as Wine starts a Linux program without a process.
            return std::string(KORVANT_TEST_DOSBOX);
#else
            const EnvironmentVariable noSetting("KORVANT_DOSBOX", nullptr);
            return dos::findDosbox();
#endif
        }();
        if (dosbox.empty()) {
            GTEST_SKIP() << "no dosbox found on the PATH: install it (apt-get install dosbox) to "
                            "run the DOS program tests";
        }
#ifdef _WIN32
        const fs::path wrapper = dosbox;
#else
        const fs::path wrapper = temp / "bin" / "dosbox-with-timeout";
        writeScript(wrapper, "exec timeout -k 5 60 '" + dosbox + "' \"$@\"\n");
#endif
        fs::create_directories(home);
        settings.push_back(std::make_unique<EnvironmentVariable>("KORVANT_DOSBOX", wrapper));
        settings.push_back(std::make_unique<EnvironmentVariable>("SDL_VIDEODRIVER", "dummy"));
        settings.push_back(std::make_unique<EnvironmentVariable>("SDL_AUDIODRIVER", "dummy"));
        settings.push_back(std::make_unique<EnvironmentVariable>("HOME", home));
        settings.push_back(std::make_unique<EnvironmentVariable>("USERPROFILE", home));
        settings.push_back(std::make_unique<EnvironmentVariable>("LOCALAPPDATA", home));
    }

    TempFolder temp;
    fs::path home = temp / "home";
    std::vector<std::unique_ptr<EnvironmentVariable>> settings;
};

// A configuration file that, when DOSBox reads it, mounts `outside` as `drive` and writes
// a file there.
std::string mountingConfiguration(const fs::path& outside, char drive) {
    return std::string("[autoexec]\r\nmount ") + drive + " \"" + outside.string() +
           "\"\r\necho x > " + drive + ":\\READ.TXT\r\n";
}

// Nothing a race batch plants or sets or a DOS program does gets DOSBox to mount another
// folder or write outside the game: the user's configuration's [autoexec], one in the game
// folder (where DOSBox looks without -conf) and one below a HOME the batch set are never
// read, SDL's variables the batch set never reach it, and MOUNT is refused to a DOS program.
TEST_F(RealDosbox, NoConfigurationButKorvantsAndNoMountFromADosProgram) {
    const fs::path game = temp / "game";
    const fs::path outside = temp / "outside";
    fs::create_directories(outside);
    writeFile(home / ".dosbox" / "dosbox-0.74-3.conf", mountingConfiguration(outside, 'D'));
    writeFile(home / "DOSBox" / "dosbox-0.74-3.conf", mountingConfiguration(outside, 'D'));
    writeFile(game / "dosbox.conf", mountingConfiguration(outside, 'E'));
    writeFile(game / ".dosbox" / "dosbox-0.74-3.conf", mountingConfiguration(outside, 'F'));
    const std::string tail = " G \"" + outside.string() + "\"";
    ASSERT_LE(tail.size(), 120u);
    writeFile(game / "MNT.COM", testing_support::DosProgram()
                                    .runs("Z:\\MOUNT.COM", tail)
                                    .writes("G:\\ESCAPED.TXT", "x")
                                    .writes("C:\\RAN.TXT", "ran")
                                    .comBytes());
    // SDL's disk audio driver would write DOSBox's sound to a file the batch names.
    writeFile(game / "go01.bat",
              "@set HOME=.\r\n@set USERPROFILE=.\r\n@set SDL_AUDIODRIVER=disk\r\n"
              "@set SDL_DISKAUDIOFILE=../sound.raw\r\n@mnt\r\n");
    dos::BatchSetting setting;
    setting.gameFolder = game.string();
    writeFile(temp / "in", "");
    {
        const StreamRedirect in(0, temp / "in");
        EXPECT_EQ(dos::interpretBatchFile(setting, "go01.bat"), 0);
    }
    EXPECT_EQ(readFile(game / "RAN.TXT"), "ran");
    EXPECT_TRUE(fs::is_empty(outside)) << fs::directory_iterator(outside)->path();
    EXPECT_FALSE(fs::exists(game / "READ.TXT"));
    EXPECT_FALSE(fs::exists(temp / "sound.raw"));
    EXPECT_FALSE(fs::exists(game / "sdlaudio.raw"));
}

// The program runs in the folder whatever its name, and gets its command tail.
TEST_F(RealDosbox, ProgramsRunInFoldersWithBlanksQuotesAndPercentSigns) {
#ifdef _WIN32
    const std::vector<std::string> names = {"my game", "we ird %PATH%"};
#else
    const std::vector<std::string> names = {"my game", "we \"ird %PATH%"};
#endif
    for (const std::string& name : names) {
        const fs::path folder = temp / name;
        writeFile(folder / "SIM.EXE", testing_support::DosProgram()
                                          .writesCommandTail("TAIL.TXT")
                                          .writes("OUT.TXT", "ran")
                                          .exeBytes());
        fs::current_path(folder);
        EXPECT_EQ(dos::runProgram("sim", {"/q", "\"a b\""}), 0) << name;
        EXPECT_EQ(readFile(folder / "TAIL.TXT"), " /q \"a b\"") << name;
        EXPECT_EQ(readFile(folder / "OUT.TXT"), "ran") << name;
    }
}

}  // namespace
