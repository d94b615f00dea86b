/*
 * Builds a throwaway simulator installation for each test and reads back what a simulator run
 * logged. The constructor only derives paths; SetUp writes the files, moves the process into the
 * season manager's folder, starts the screen and fills the season state. Log access is layered:
 * the raw text feeds a lookup by line prefix, which feeds the decoding of the options bytes.
 */
#include "sim_fixture.h"

#include <cstdio>
#include <sstream>

#include "platform/text.h"

namespace fs = std::filesystem;

namespace simulator_test {
std::string standardRoster() {
    return rosterText({
        driverLine(2, {100, 87, 15, 999, 100, 87, 5, 250}, "Ann_Player"),
        driverLine(3, {900, 850, 800, 750, 700, 650, 600, 550}, "Al_Unser_Jr"),
        driverLine(4, {500, 510, 520, 530, 540, 550, 560, 570}, "Emerson_Fittipaldi"),
        driverLine(5, {999, 999, 999, 999, 999, 999, 999, 999}, "Michael_Andretti"),
        driverLine(6, {300, 310, 320, 330, 340, 350, 360, 370}, "Bobby_Rahal"),
    });
}

std::string optionsPattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The odd factor 7 makes the first 256 bytes all different, so a shifted block shows up: i
        // = 36 gives 255, i = 37 wraps to 6.
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    }
    return bytes;
}

SessionTest::SessionTest()
    : game(temp / "Game"),
      carSet(game / "cars" / "wvydh78"),
      track(game / "tracks" / "indy"),
      own(temp / "Own"),
      gameFolderText(game.string() + "/") {}

void SessionTest::SetUp() {
    using testing_support::writeFile;
    writeFile(carSet / "wvydh78.dat", "archive");
    writeFile(carSet / "drivers2.txt", standardRoster());
    testing_support::makeReadOnly(carSet / "drivers2.txt");
    writeFile(track / "indy.dat", "track");
    writeFile(game / "gameopts.cfg", optionsPattern());
    fs::copy_file(STANDIN_SIM_PATH, game / "indy.exe");
    fs::create_directories(own);
    fs::current_path(own);

    graphics.start();

    korvant::SeasonState& s = ctx.state;
    // gameFolderText ends in a slash, so the subfolders below are appended without one of their
    // own.
    const std::string folder = platform::lowerCase(gameFolderText);
    s.raceNumber = 3;
    s.raceTag = "03";
    s.ownFolder = own.string();
    s.savedFolder = platform::lowerCase(s.ownFolder);
    s.gamePath = folder + "tracks\\indy\\indy.dat";
    s.gameExeName = "indy.exe";
    s.carSetFolder = folder + "cars\\wvydh78\\";
    s.rosterPath = s.carSetFolder + "drivers2.txt";
    s.saveFilePath = folder + "tracks\\indy\\";
    s.qualResultsPath = s.saveFilePath;
    s.raceResultsPath = s.saveFilePath;
    s.race.eventName = "Indy 500";
    s.race.trackName = "indy";
    s.race.carCount = 4;
    s.race.aiStrength = 95;
    s.race.realStrength = 105;
    s.race.raceTypeA = 150;
    s.race.raceTypeB = 20;
    s.race.direction = 128;
}

void SessionTest::typeParameters(std::string_view text) {
    presenter.pushKeys(text);
    presenter.pushKey('\r');
}

std::string SessionTest::simulatorLog() const {
    return testing_support::readFile(game / "standin.log");
}

std::string SessionTest::logValue(std::string_view key) const {
    std::istringstream log(simulatorLog());
    std::string line;
    while (std::getline(log, line)) {
        // getline stops at the LF, so the CR of a CR LF ending is still attached and would end up
        // in the returned value.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind(key, 0) == 0) {
            return line.substr(key.size());
        }
    }
    return {};
}

std::vector<unsigned> SessionTest::loggedOptions() const {
    std::istringstream bytes(logValue("options: "));
    std::vector<unsigned> block;
    unsigned byte = 0;
    // Stops at the first word that is not hexadecimal: "03 0a" gives 3 and 10, and a missing log
    // line gives an empty vector.
    while (bytes >> std::hex >> byte) {
        block.push_back(byte);
    }
    return block;
}

}  // namespace simulator_test
