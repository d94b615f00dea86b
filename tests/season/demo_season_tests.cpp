// The bundled demo season: every race of its calendar starts up to the race menu.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "season/new_season.h"
#include "season_folder.h"
#include "support/environment.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

const fs::path demoDir = KORVANT_DEMO_DIR;

// The track names of the demo calendar, from its race lines.
std::vector<std::string> demoTracks() {
    std::ifstream calendar(demoDir / "korvant.cal");
    std::vector<std::string> tracks;
    std::string line;
    for (int number = 1; std::getline(calendar, line); ++number) {
        if (number > 2) {
            const std::string field = line.substr(25, 10);
            tracks.push_back(field.substr(0, field.find(' ')));
        }
    }
    return tracks;
}

TEST(DemoSeasonTest, EveryRaceReachesTheMenu) {
    const std::vector<std::string> tracks = demoTracks();
    ASSERT_EQ(tracks.size(), 4u);
    for (std::size_t race = 1; race <= tracks.size(); ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        SeasonFolder folder;
        writeFile(folder / "korvant.cal", readFile(demoDir / "korvant.cal"));
        writeFile(folder / "sim/cars/wvydh78/drivers2.txt", readFile(demoDir / "drivers2.txt"));
        for (const std::string& track : tracks) {
            folder.addTrack(track);
        }
        const std::string tag = (race < 10 ? "0" : "") + std::to_string(race);
        const std::string reference = "races/" + tag + "/" + tag + "qual.txt";
        writeFile(folder / reference, readFile(demoDir / reference));
        folder.writeStateFile(static_cast<std::uint8_t>(80 + race), folder.gamePath());
        folder.presenter.pushKeys("n\x1b");  // no car-set refresh, then leave

        const RunResult result = folder.run();

        EXPECT_EQ(result.status, 0);
        // The refresh question, then the menu: no other box came before it.
        ASSERT_EQ(folder.presenter.screens.size(), 2u);
        const ScreenCopy screen(folder.presenter.screens.back());
        EXPECT_EQ(screen.pixel(21, 131), screen::lightCyan);
    }
}

// The demo season as the README plays it, with the stand-in simulator: yes to the car-set
// question, "q" (race 3: "qt") and "r" at the parameter prompts, yes at every question, any
// key elsewhere; four races to the end of the season.
TEST(DemoSeasonTest, PlaysToTheEndOfTheSeason) {
    const std::vector<std::string> tracks = demoTracks();
    SeasonFolder folder;
    fs::remove(folder / "sim/indy.exe");
    fs::copy_file(STANDIN_SIM_PATH, folder / "sim/indy.exe");
    writeFile(folder / "sim/gameopts.cfg", std::string(200, '\0'));
    writeFile(folder / "korvant.cal", readFile(demoDir / "korvant.cal"));
    writeFile(folder / "sim/cars/wvydh78/drivers2.txt", readFile(demoDir / "drivers2.txt"));
    for (std::size_t race = 1; race <= tracks.size(); ++race) {
        folder.addTrack(tracks[race - 1]);
        const std::string tag = "0" + std::to_string(race);
        for (const std::string& name : {tag + "qual.txt", "go" + tag + ".bat"}) {
            const std::string file = "races/" + tag + "/" + name;
            writeFile(folder / file, readFile(demoDir / file));
        }
        writeFile(folder / ("races/" + tag + "/drivers2.txt"), readFile(demoDir / "drivers2.txt"));
    }
    folder.writeStateFile(81, folder.gamePath());
    // The batch files run by korvant's own interpreter.
    const testing_support::EnvironmentVariable noComspec("COMSPEC", nullptr);

    for (std::size_t race = 1; race <= tracks.size(); ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        const std::string tag = "0" + std::to_string(race);
        const std::string word = race == 3 ? "qt" : "q";
        // After the last race a box names the champion.
        folder.presenter.pushKeys("y 1 " + word + "\r  y r\r  y  " +
                                  (race == tracks.size() ? " " : ""));
        const RunResult result = folder.run();
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(folder.presenter.pendingKeys(), 0u);
        EXPECT_EQ(folder.stateFileBytes().substr(0, 1),
                  std::string(1, static_cast<char>(81 + race)));
        ASSERT_TRUE(fs::exists(folder / (tag + "stand.stn")));

        // The grid follows the real qualifying in the stand-in's own lap times.
        const std::string report = readFile(folder / (tag + "qual_r.stn"));
        EXPECT_EQ(report.find("qual_speed") == std::string::npos, race == 3) << report;
        std::istringstream lines(report);
        std::string line;
        int drivers = 0;
        while (std::getline(lines, line)) {
            if (line.size() > 45 && std::isdigit(static_cast<unsigned char>(line[0]))) {
                const double seconds = std::strtod(line.c_str() + line.rfind(' '), nullptr);
                EXPECT_GT(seconds, 40.0) << line;
                EXPECT_LT(seconds, 43.0) << line;
                ++drivers;
            }
        }
        EXPECT_EQ(drivers, race == 3 ? 24 : 26);
    }
    // Every driver of the roster raced at least once and stays in the database.
    std::istringstream database(readFile(folder / "korvant.pts"));
    std::string line;
    int lines = 0;
    while (std::getline(database, line)) {
        ++lines;
    }
    EXPECT_EQ(lines, 26);

    // The champion is the first driver of the last race's standings: after race 4 and at the
    // next start a box names him and the player's place.
    std::istringstream standings(readFile(folder / "04stand.stn"));
    for (int k = 0; k < 6; ++k) {
        std::getline(standings, line);
    }
    const std::string champion = line.substr(11, line.find("  ", 11) - 11);
    const std::string championPoints = std::to_string(std::stoi(line.substr(39, 4)));
    // The stand-in's races vary: the player may win the title.
    const bool playerWon = champion == "Demo Player";
    const std::string first =
        playerWon
            ? "The season is over: you are the champion with " + championPoints + " points !!!"
            : "The season is over: " + champion + " is the champion with " + championPoints +
                  " points !";
    EXPECT_EQ(readMessageBox(folder.presenter.screens.back()).lines[0], first);

    folder.presenter.pushKeys("  ");
    folder.run();
    const std::size_t shots = folder.presenter.screens.size();
    ASSERT_GE(shots, 2u);
    const MessageBoxText named = readMessageBox(folder.presenter.screens[shots - 2]);
    EXPECT_EQ(named.lines[0], first);
    EXPECT_TRUE(
        named.lines[1].starts_with(playerWon ? "Congratulations, Demo Player" : "You finished "))
        << named.lines[1];
    EXPECT_EQ(readMessageBox(folder.presenter.screens.back()),
              messageBox("Warning !!", 0, "Your season is over !!!",
                         "To race new season please delete 'korvant.ini' file and run util again !",
                         "Press any key to exit and made those changes if you wish !",
                         "This season's files will then be kept in '" +
                             korvant::seasonArchiveFolder(korvant::seasonFilesInFolder()) + "' !"));
}

}  // namespace
}  // namespace season_test
