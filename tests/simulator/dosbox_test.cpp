// The real game's way of running: DOS programs in the real DOSBox, headless (SDL's dummy
// drivers). The simulator and the race's mipNN.exe are tiny DOS programs assembled by the
// tests. Skipped when no dosbox is installed (on Windows, when tools/windows-deps.sh built
// none); on Linux each DOSBox run is ended after 60 seconds.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/dosbox.h"
#include "platform/folders.h"
#include "sim_fixture.h"
#include "simulator/carset_refresh.h"
#include "simulator/sessions.h"
#include "support/dos_program.h"
#include "support/environment.h"

namespace fs = std::filesystem;
using testing_support::DosProgram;
using testing_support::EnvironmentVariable;
using testing_support::makeReadOnly;
using testing_support::readFile;
using testing_support::writeFile;
using testing_support::writeScript;

namespace simulator_test {
namespace {

constexpr int dosboxTimeoutSeconds = 60;

class RealDosbox : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        const std::string dosbox = findInstalledDosbox();
        if (dosbox.empty()) {
            GTEST_SKIP() << "no dosbox found on the PATH: install it (apt-get install dosbox) "
                            "to run the DOS program tests";
        }
#ifdef _WIN32
        // No shell there for a wrapper: DOSBox itself, without a time limit.
        wrapperText = dosbox;
#else
        // DOSBox is started through a wrapper that ends it if it hangs.
        const fs::path wrapper = temp / "bin" / "dosbox-with-timeout";
        writeScript(wrapper, "exec timeout -k 5 " + std::to_string(dosboxTimeoutSeconds) + " '" +
                                 dosbox + "' \"$@\"\n");
        wrapperText = wrapper.string();
#endif
        homeText = (temp / "home").string();
        fs::create_directories(temp / "home");
        settings.push_back(
            std::make_unique<EnvironmentVariable>("KORVANT_DOSBOX", wrapperText.c_str()));
        settings.push_back(std::make_unique<EnvironmentVariable>("SDL_VIDEODRIVER", "dummy"));
        settings.push_back(std::make_unique<EnvironmentVariable>("SDL_AUDIODRIVER", "dummy"));
        // DOSBox writes its configuration file below HOME at its first start.
        settings.push_back(std::make_unique<EnvironmentVariable>("HOME", homeText.c_str()));
        settings.push_back(std::make_unique<EnvironmentVariable>("COMSPEC", nullptr));
    }

    // On Windows the build's own DOSBox (Linux's, under Wine, cannot be waited for).
    static std::string findInstalledDosbox() {
#ifdef KORVANT_TEST_DOSBOX
        return KORVANT_TEST_DOSBOX;
#else
        const EnvironmentVariable noSetting("KORVANT_DOSBOX", nullptr);
        return dos::findDosbox();
#endif
    }

    std::string wrapperText, homeText;
    std::vector<std::unique_ptr<EnvironmentVariable>> settings;
};

TEST_F(RealDosbox, AQualifyingSessionRunsTheDosSimulatorAndReadsWhatItSaved) {
    const std::string saved("SAVE\x00\x01\xff\x1a\r\n", 10);
    writeFile(game / "indy.exe", DosProgram()
                                     .writes("TRACKS\\INDY\\03QUAL.STN", "qualifying results\r\n")
                                     .writes("TRACKS\\INDY\\RACESAVE.BIN", saved)
                                     .writesCommandTail("TAIL.TXT")
                                     .exitsWith(7)
                                     .exeBytes());
    presenter.pushKey(' ');
    typeParameters("-x fast");
    presenter.pushKey(' ');

    EXPECT_EQ(simulator::runQualifyingSession(graphics, ctx), 0);

    const auto boxes = presenter.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1],
              messageBox("Info !", screen::white, "Qualification is over !!!!",
                         "Now you can run the race session", "Press any key to continue"));
    EXPECT_EQ(readFile(game / "TAIL.TXT"), " -x fast");
    // DOSBox gives new files the upper-case DOS names the program used.
    EXPECT_EQ(readFile(track / "03QUAL.STN"), "qualifying results\r\n");
    EXPECT_EQ(readFile(track / "RACESAVE.BIN"), saved);
    EXPECT_EQ(readFile(game / "gameopts.cfg"), optionsPattern());
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
}

TEST_F(RealDosbox, TheSameSimulatorAsACommandFileRunsToo) {
    fs::remove(game / "indy.exe");
    ctx.state.gameExeName = "indy";
    writeFile(game / "INDY.COM", DosProgram()
                                     .writes("TRACKS\\INDY\\03QUAL.STN", "q\r\n")
                                     .writes("TRACKS\\INDY\\RACESAVE.BIN", "s")
                                     .writesCommandTail("TAIL.TXT")
                                     .comBytes());
    presenter.pushKey(' ');
    typeParameters("");
    presenter.pushKey(' ');

    EXPECT_EQ(simulator::runQualifyingSession(graphics, ctx), 0);
    EXPECT_EQ(readFile(game / "TAIL.TXT"), "");
}

TEST_F(RealDosbox, ARaceBatchFileRunsTheDosMipProgramAndTheNativeMForge) {
    const fs::path races = own / "races" / "03";
    writeFile(races / "go03.bat",
              "@echo off\n"
              "rem Race 3: paint the cars and install the roster\n"
              "mip03.exe fast cars\n"
              "if not exist mip.out echo mip03 wrote nothing > failed.txt\n"
              "m-forge > mforge.txt\n"
              "if errorlevel 1 echo m-forge refused >> mforge.txt\n"
              "copy mip.out mip.txt > nul\n");
    writeFile(races / "mip03.exe", DosProgram().writesCommandTail("MIP.OUT").exeBytes());
    writeFile(races / "drivers2.txt", "race roster\n");
    makeReadOnly(races / "drivers2.txt");
    presenter.pushKeys("y ");

    simulator::refreshCarSet(graphics, ctx);

    EXPECT_EQ(readFile(carSet / "MIP.OUT"), " fast cars");
    EXPECT_EQ(readFile(carSet / "mip.txt"), " fast cars");
    // COMMAND.COM opens an IF line's redirection before the test: the file is there, empty.
    EXPECT_EQ(readFile(carSet / "failed.txt"), "");
    const std::string mforge = readFile(carSet / "mforge.txt");
    EXPECT_NE(mforge.find("Carset patch utility for Korvant project"), std::string::npos) << mforge;
    EXPECT_TRUE(mforge.ends_with("m-forge refused \r\n")) << mforge;
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), "race roster\r\n");
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
    const auto boxes = presenter.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], patchedBox);
}

// The DOS program of a race batch file sees the drive the batch sees: started in
// C:\CARS\WVYDH78, its "..\..\X.TXT", "\ROOT.TXT" and a ".." past the root all land in the
// game folder, nowhere else.
TEST_F(RealDosbox, ADosProgramOfARaceBatchFileGetsTheSameDrive) {
    const fs::path races = own / "races" / "03";
    writeFile(races / "go03.bat", "@echo off\ncd ..\\..\\..\\..\ncd \\cars\\wvydh78\nmip03\n");
    writeFile(races / "mip03.exe", DosProgram()
                                       .writes("..\\..\\X.TXT", "up two")
                                       .writes("\\ROOT.TXT", "root")
                                       .writes("..\\..\\..\\..\\UP.TXT", "past the root")
                                       .writes("HERE.TXT", "here")
                                       .exeBytes());
    writeFile(races / "drivers2.txt", "race roster\n");
    presenter.pushKeys("y ");

    simulator::refreshCarSet(graphics, ctx);

    EXPECT_EQ(readFile(game / "X.TXT"), "up two");
    EXPECT_EQ(readFile(game / "ROOT.TXT"), "root");
    EXPECT_EQ(readFile(game / "UP.TXT"), "past the root");
    EXPECT_EQ(readFile(carSet / "HERE.TXT"), "here");
    for (const fs::path& above : {game.parent_path(), game.parent_path().parent_path()}) {
        for (const char* name : {"X.TXT", "ROOT.TXT", "UP.TXT"}) {
            EXPECT_FALSE(fs::exists(above / name)) << above / name;
        }
    }
}

}  // namespace
}  // namespace simulator_test
