// Whole races through korvant's entry, with the stand-in simulator as the real child program:
// qualifying, race, scoring and standings in one run, then the next race in time mode merged
// into the season database. Every file korvant writes is compared with bytes worked out here
// from the rules of the grid, the capture, the points and the database; the inputs are what
// the simulator wrote (its result files and its saved game before korvant changed it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "season_folder.h"
#include "testkit/crlf_text.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::withCrLf;
using testing_support::writeFile;

constexpr std::string_view farewell = "\n\nBye for now ! See you soon !\n";

// What went to the text screen ends with the farewell line (the stand-in writes before it).
bool endsWithFarewell(const std::string& output) {
    return output.size() >= farewell.size() &&
           output.compare(output.size() - farewell.size(), farewell.size(), farewell) == 0;
}

// ---- Text helpers ---------------------------------------------------------------------------

std::vector<std::string> crLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

template <typename... Values>
std::string format(const char* pattern, Values... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

int intAt(const std::string& line, std::size_t column) {
    return column < line.size() ? std::atoi(line.c_str() + column) : 0;
}

double numberAt(const std::string& line, std::size_t column) {
    return column < line.size() ? std::strtod(line.c_str() + column, nullptr) : 0.0;
}

// The text without the blanks around it.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string cutAtPairOfSpaces(const std::string& text) {
    return text.substr(0, text.find("  "));
}

std::string lineWith(const std::string& text, const std::string& name) {
    for (const std::string& line : crLfLines(text)) {
        if (line.find(name) != std::string::npos) {
            return line;
        }
    }
    ADD_FAILURE() << "no line holds " << name;
    return {};
}

void put(std::string& line, std::size_t column, const std::string& text) {
    if (line.size() < column + text.size()) {
        line.resize(column + text.size(), ' ');
    }
    line.replace(column, text.size(), text);
}

unsigned le16At(const std::string& bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes.at(offset)) |
           static_cast<unsigned char>(bytes.at(offset + 1)) << 8;
}

void putLe16(std::string& bytes, std::size_t offset, unsigned value) {
    bytes.at(offset) = static_cast<char>(value & 0xFF);
    bytes.at(offset + 1) = static_cast<char>((value >> 8) & 0xFF);
}

// ---- The rules, written out for the expected files ------------------------------------------

struct Driver {
    std::string name;
    int car = 0;
    float speed = 0.0f;
    std::uint32_t time = 0;
    int finish = 0, lled = 0, lcompl = 0, points = 0, wins = 0, poles = 0, starts = 0;
    int top5 = 0, top10 = 0, best = 0, worst = 0;
};

// The grid order: fastest time first (equal times keep their order) or highest speed first
// (equal speeds are exchanged), with the exchange loops of the driver table.
void sortGrid(std::vector<Driver>& d, bool timeMode) {
    const std::size_t n = d.size();
    for (std::size_t p = 0; p + 1 < n; ++p) {
        for (std::size_t j = n - 1; j >= p + 1; --j) {
            const bool exchange =
                timeMode ? d[j - 1].time > d[j].time : !(d[j - 1].speed > d[j].speed);
            if (exchange) {
                std::swap(d[j - 1], d[j]);
            }
        }
    }
}

void sortByLapsLed(std::vector<Driver>& d) {
    const std::size_t n = d.size();
    for (std::size_t p = 0; p + 1 < n; ++p) {
        for (std::size_t j = n - 1; j >= p + 1; --j) {
            if (d[j - 1].lled < d[j].lled) {
                std::swap(d[j - 1], d[j]);
            }
        }
    }
}

void sortByPoints(std::vector<Driver>& d) {
    for (std::size_t pass = 0; pass < d.size(); ++pass) {
        for (std::size_t j = 0; j + 1 < d.size(); ++j) {
            if (d[j].points < d[j + 1].points) {
                std::swap(d[j], d[j + 1]);
            }
        }
    }
}

std::string gridReport(const std::string& tag, const std::string& track,
                       const std::vector<Driver>& grid, bool timeMode) {
    std::string text = "\t\tQualifying order in Race No " + tag + " at " + track + " track\n\n";
    text += timeMode ? "Pos.  Driver                                qual_time\n" +
                           std::string(53, '-') + "\n"
                     : "Pos.  Driver                                qual_speed    qual_time\n" +
                           std::string(69, '-') + "\n";
    for (std::size_t k = 0; k < grid.size(); ++k) {
        const double seconds = static_cast<float>(grid[k].time / 1000.0);
        text +=
            format("%-2d     %-25s              ", static_cast<int>(k + 1), grid[k].name.c_str());
        if (timeMode) {
            text += format(" %3.3f\n", seconds);
        } else {
            const double speed = grid[k].speed;
            text += format(speed >= 100.0 ? "%3.3f" : " %3.3f", speed);
            text += format("       %3.3f\n", seconds);
        }
    }
    return text;
}

constexpr int pointsTable[] = {20, 16, 14, 12, 10, 8, 6, 5, 4, 3, 2, 1};

bool isResultLine(const std::string& line) {
    const std::size_t hash = line.find('#');
    return hash != std::string::npos && (hash + 1 == line.size() || line[hash + 1] != ' ');
}

// The race's records from the simulator's result lines: points by line index, the pole and
// laps-led bonuses, then in points order.
std::vector<Driver> scoreRace(const std::string& simulatorResults) {
    std::vector<Driver> race;
    for (const std::string& line : crLfLines(simulatorResults)) {
        if (!isResultLine(line)) {
            continue;
        }
        Driver d;
        d.finish = intAt(line, 1);
        d.wins = d.finish == 1 ? 1 : 0;
        d.car = intAt(line, line.find('#') + 1);
        d.name = cutAtPairOfSpaces(line.substr(20, 29));
        const std::size_t k = race.size();
        d.points = k < std::size(pointsTable) ? pointsTable[k] : 0;
        d.lled = intAt(line, 60);
        d.lcompl = intAt(line, 54);
        if (intAt(line, 9) == 1) {
            d.poles = 1;
            d.points += 1;
        }
        d.starts = 1;
        d.top5 = d.finish >= 1 && d.finish <= 5 ? 1 : 0;
        d.top10 = d.finish >= 1 && d.finish <= 10 ? 1 : 0;
        d.best = d.worst = d.finish;
        race.push_back(d);
    }
    sortByLapsLed(race);
    for (std::size_t i = 0; i < race.size(); ++i) {
        if (i == 0 || race[i].lled == race[0].lled) {
            race[i].points += 1;
        }
    }
    sortByPoints(race);
    return race;
}

std::string databaseLine(const Driver& d) {
    return format("%-4d %-2d %-25s %-5d %-5d %-2d %-2d %-2d %-2d %-2d %-2d %-2d\n", d.points, d.car,
                  d.name.c_str(), d.lcompl, d.lled, d.starts, d.wins, d.poles, d.top5, d.top10,
                  d.best, d.worst);
}

Driver fromDatabaseLine(const std::string& line) {
    Driver d;
    d.points = intAt(line, 0);
    d.car = intAt(line, 5);
    d.name = cutAtPairOfSpaces(line.substr(8, 29));
    d.lcompl = intAt(line, 34);
    d.lled = intAt(line, 40);
    d.starts = intAt(line, 46);
    d.wins = intAt(line, 49);
    d.poles = intAt(line, 52);
    d.top5 = intAt(line, 55);
    d.top10 = intAt(line, 58);
    d.best = intAt(line, 61);
    d.worst = intAt(line, 64);
    return d;
}

// Both passes of the merge over the old database lines (without line ends).
std::vector<std::string> mergeDatabase(const std::vector<std::string>& old,
                                       std::vector<Driver> race) {
    std::vector<std::string> merged;
    for (const std::string& line : old) {
        bool matched = false;
        for (Driver& d : race) {
            if (trimmed(cutAtPairOfSpaces(line.substr(8, 25))) == d.name) {
                const Driver o = fromDatabaseLine(line);
                d.points += o.points;
                d.lcompl += o.lcompl;
                d.lled += o.lled;
                d.starts += o.starts;
                d.wins += o.wins;
                d.poles += o.poles;
                d.top5 += o.top5;
                d.top10 += o.top10;
                d.best = std::min(d.best, o.best);
                d.worst = std::max(d.worst, o.worst);
                std::string text = databaseLine(d);
                merged.push_back(text.substr(0, text.size() - 1));
                matched = true;
                break;
            }
        }
        if (!matched) {
            merged.push_back(line);
        }
    }
    for (const Driver& d : race) {
        bool known = false;
        for (const std::string& line : old) {
            known = known || trimmed(cutAtPairOfSpaces(line.substr(8, 25))) == d.name;
        }
        if (!known) {
            std::string text = databaseLine(d);
            merged.push_back(text.substr(0, text.size() - 1));
        }
    }
    return merged;
}

std::string standingsReport(const std::string& tag, const std::string& event,
                            const std::string& track, const std::vector<Driver>& table) {
    std::string text = "\t\tSeason standings after Race No " + tag + "\n\t\t\tat '" + event +
                       "' ('" + track + "' track)\n\n";
    text +=
        "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 "
        "best worst\n" +
        std::string(96, '=') + "\n";
    for (std::size_t k = 0; k < table.size(); ++k) {
        const Driver& d = table[k];
        text += format(
            "%2d   %2d    %-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d\n",
            static_cast<int>(k + 1), d.car, d.name.c_str(), d.points, d.starts, d.wins, d.poles,
            d.lcompl, d.lled, d.top5, d.top10, d.best, d.worst);
    }
    return text;
}

std::string captureHeader(const std::string& tag, const std::string& event,
                          const std::string& track) {
    return "\t\t\tRace results:\r\n\t\tRace No " + tag + " at '" + event + "' ('" + track +
           "' track)\n\r";
}

// ---- The season ----------------------------------------------------------------------------

std::string rosterLine(int car, const std::string& nameField) {
    std::string line = "driver " + std::to_string(car);
    put(line, 16, "850 850 850 850 850 850 850 850");
    put(line, 48, nameField);
    put(line, 78, "");
    return line;
}

std::string roster(const std::vector<std::string>& lines) {
    std::string text;
    for (int i = 1; i <= 9; ++i) {
        text += "; roster header " + std::to_string(i) + "\r\n";
    }
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

std::string referenceLine(int position, const std::string& name, const std::string& value) {
    std::string line = format("%2d  ", position) + name;
    put(line, 27, value);
    return line + "\r\n";
}

struct RaceSetup {
    int number;
    std::string event, track, numbers;
};

const RaceSetup raceOne{1, "Marlboro 500", "michigan", "3     110    100    1    2   NW"};
const RaceSetup raceTwo{2, "Detroit Grand Prix", "detroit", "3     100    100    1    2   N "};

class SeasonRun : public testing::Test {
protected:
    SeasonRun() {
        fs::remove(folder / "sim/indy.exe");
        fs::copy_file(STANDIN_SIM_PATH, folder / "sim/indy.exe");
        writeFile(folder / "sim/gameopts.cfg", std::string(200, '\0'));
        setRoster({rosterLine(1, "Ann_Player"), rosterLine(2, "Bob_Computer"),
                   rosterLine(3, "Carl_Racer")});
        std::vector<std::string> races;
        for (const RaceSetup* race : {&raceOne, &raceTwo}) {
            RaceLineFields fields;
            fields.event = race->event;
            fields.track = race->track;
            fields.numbers = race->numbers;
            races.push_back(raceLine(fields));
            folder.addTrack(race->track);
        }
        folder.writeCalendar("2", races);
        writeFile(folder / "races/01/01qual.txt", " Real qualifying\r\n" +
                                                      referenceLine(1, "Carl Racer", "221.500") +
                                                      referenceLine(2, "Bob Computer", "218.250"));
        writeFile(folder / "races/02/02qual.txt",
                  " Real qualifying\r\n" + referenceLine(1, "Bob Computer", " 0:48.500") +
                      referenceLine(2, "Carl Racer", " 0:48.750") +
                      referenceLine(3, "Dan Newman", " 0:49.125"));
        folder.writeStateFile(81, folder.gamePath());
    }

    void setRoster(const std::vector<std::string>& lines) {
        const fs::path path = folder / "sim/cars/wvydh78/drivers2.txt";
        testing_support::makeReadOnly(path, false);
        writeFile(path, roster(lines));
    }

    fs::path trackFolder(const RaceSetup& race) const {
        return folder / ("sim/tracks/" + race.track);
    }

    // One run of korvant that plays the race from the menu to the standings with the given
    // stand-in words; keeps the saved game as the simulator wrote it.
    void playRace(const RaceSetup& race, const std::string& qualifyingWord,
                  const std::string& raceWord, bool lastOfSeason = false) {
        const std::string tag = "0" + std::to_string(race.number);
        simulatorSave.clear();
        folder.presenter.screens.clear();
        folder.presenter.onKey = [this, tag, &race] {
            const fs::path save = trackFolder(race) / "racesave.bin";
            if (!fs::exists(folder / (tag + "qual_r.stn")) && fs::exists(save)) {
                simulatorSave = readFile(save);
            }
        };
        // No car-set refresh; qualifying: start box, parameters, success box, the grid view,
        // yes to the race; race: start box, parameters, success box, the results view, yes to
        // the scoring; the standings view and the closing notice; after the season's last race
        // the box that names the champion.
        folder.presenter.pushKeys("n1 " + qualifyingWord + "\r  y " + raceWord + "\r  y  " +
                                  (lastOfSeason ? " " : ""));
        const RunResult result = folder.run();
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(endsWithFarewell(result.output)) << result.output;
        EXPECT_EQ(folder.presenter.pendingKeys(), 0u);
        ASSERT_FALSE(simulatorSave.empty()) << "the simulator wrote no saved game";
    }

    // Runs korvant once with the key script (the car-set question is answered no first).
    RunResult runKeys(const std::string& keys) {
        folder.presenter.pushKeys("n" + keys);
        const RunResult result = folder.run();
        EXPECT_EQ(folder.presenter.pendingKeys(), 0u);
        return result;
    }

    // Line 1 of every message box shown, in order (a box seen at several keys counts once).
    std::vector<std::string> boxesShown() const {
        std::vector<std::string> boxes;
        std::string previous;
        for (const screen::Pixels& pixels : folder.presenter.screens) {
            const std::string line1 = readMessageBox(pixels).lines[0];
            if (!line1.empty() && line1 != previous) {
                boxes.push_back(line1);
            }
            previous = line1;
        }
        return boxes;
    }

    int selectedAtLastKey() const { return highlightedItem(folder.presenter.screens.back()); }

    bool ownFile(const std::string& name) const { return fs::exists(folder / name); }

    SeasonFolder folder;
    std::string simulatorSave;
};

// The records of a race's roster as the grid computation leaves them, from the simulator's
// qualifying results and saved game and the real qualifying reference.
struct Grid {
    std::vector<Driver> drivers;  // roster order, grid times set
    std::string save;             // the expected racesave.bin
};

Grid speedModeGrid(const std::string& simulatorQualifying, std::string save,
                   const std::vector<std::pair<std::string, float>>& computers, int strength) {
    Grid grid;
    const int factor = 200 - strength;
    Driver player{"Ann Player", 1};
    player.speed = static_cast<float>(numberAt(lineWith(simulatorQualifying, "Ann Player"), 49));
    const unsigned lap = le16At(save, 821);
    const float c = static_cast<float>(lap * static_cast<double>(player.speed) / 3600.0);
    const float scaled = static_cast<float>(factor * static_cast<double>(player.speed));
    player.speed = static_cast<float>(scaled / 100.0);
    grid.drivers.push_back(player);
    int car = 2;
    for (const auto& [name, speed] : computers) {
        Driver d{name, car++};
        d.speed = speed;
        grid.drivers.push_back(d);
    }
    for (std::size_t i = 0; i < grid.drivers.size(); ++i) {
        Driver& d = grid.drivers[i];
        d.time = static_cast<std::uint32_t>(std::floor(3600.0 * c / static_cast<double>(d.speed)));
        putLe16(save, 821 + 81 * i, d.time & 0xFFFF);
    }
    grid.save = save;
    return grid;
}

std::uint32_t playerTime(const std::string& timeText) {
    const std::size_t colon = timeText.find(':');
    const int minutes = std::atoi(timeText.substr(colon - 2, 2).c_str());
    const float seconds = static_cast<float>(std::strtod(timeText.c_str() + colon + 1, nullptr));
    const float total = static_cast<float>(minutes * 60.0 + seconds);
    return static_cast<std::uint32_t>(static_cast<double>(total) * 1000.0);
}

TEST_F(SeasonRun, OneRaceFromQualifyingToStandingsThenATimeModeRaceMerges) {
    // ---- Race 1: speed mode, AI strength 110.
    playRace(raceOne, "q:1:michigan:11", "r:1:michigan:11");
    const fs::path michigan = trackFolder(raceOne);
    const std::string qualifying = readFile(michigan / "01qual.stn");
    const Grid grid1 = speedModeGrid(qualifying, simulatorSave,
                                     {{"Bob Computer", 218.25f}, {"Carl Racer", 221.5f}}, 110);
    EXPECT_EQ(readFile(michigan / "racesave.bin"), grid1.save);

    std::vector<Driver> order1 = grid1.drivers;
    sortGrid(order1, false);
    EXPECT_EQ(readFile(folder / "01qual_r.stn"),
              withCrLf(gridReport("01", "michigan", order1, false)));

    const std::string results1 = readFile(michigan / "01race.stn");
    ASSERT_FALSE(results1.empty());
    EXPECT_EQ(readFile(folder / "01race.stn"),
              captureHeader("01", raceOne.event, raceOne.track) + results1);

    const std::vector<Driver> race1 = scoreRace(results1);
    ASSERT_EQ(race1.size(), 3u);
    std::string database1;
    for (const Driver& d : race1) {
        database1 += databaseLine(d);
    }
    EXPECT_EQ(readFile(folder / "korvant.pts"), withCrLf(database1));
    EXPECT_EQ(readFile(folder / "01stand.stn"),
              withCrLf(standingsReport("01", raceOne.event, raceOne.track, race1)));
    const std::string path = folder.gamePath();
    EXPECT_EQ(folder.stateFileBytes(),
              std::string(1, '\x52') + static_cast<char>(path.size()) + path);

    // ---- Race 2: time mode, Carl Racer not in the field, Dan Newman new.
    setRoster(
        {rosterLine(1, "Ann_Player"), rosterLine(2, "Bob_Computer"), rosterLine(4, "Dan_Newman")});
    playRace(raceTwo, "q:2:detroit:5:time", "r:2:detroit:5", true);
    const fs::path detroit = trackFolder(raceTwo);
    std::vector<Driver> grid2 = {{"Ann Player", 1}, {"Bob Computer", 2}, {"Dan Newman", 4}};
    grid2[0].time = playerTime(lineWith(readFile(detroit / "02qual.stn"), "Ann Player").substr(47));
    grid2[1].time = 48500;
    grid2[2].time = 49125;
    std::string save2 = simulatorSave;
    for (std::size_t i = 0; i < grid2.size(); ++i) {
        putLe16(save2, 821 + 81 * i, grid2[i].time & 0xFFFF);  // strength 100 keeps the time
    }
    EXPECT_EQ(readFile(detroit / "racesave.bin"), save2);
    sortGrid(grid2, true);
    EXPECT_EQ(readFile(folder / "02qual_r.stn"),
              withCrLf(gridReport("02", "detroit", grid2, true)));

    const std::string results2 = readFile(detroit / "02race.stn");
    EXPECT_EQ(readFile(folder / "02race.stn"),
              captureHeader("02", raceTwo.event, raceTwo.track) + results2);

    const std::vector<std::string> merged =
        mergeDatabase(crLfLines(withCrLf(database1)), scoreRace(results2));
    std::string database2;
    std::vector<Driver> standings2;
    for (const std::string& line : merged) {
        database2 += line + "\n";
        standings2.push_back(fromDatabaseLine(line));
    }
    EXPECT_EQ(readFile(folder / "korvant.pts"), withCrLf(database2));
    // The absent driver's line is the same as after race 1, and the newcomer comes last.
    const std::vector<std::string> lines2 = crLfLines(readFile(folder / "korvant.pts"));
    ASSERT_EQ(lines2.size(), 4u);
    EXPECT_EQ(lineWith(readFile(folder / "korvant.pts"), "Carl Racer"),
              lineWith(withCrLf(database1), "Carl Racer"));
    EXPECT_NE(lines2.back().find("Dan Newman"), std::string::npos);
    sortByPoints(standings2);
    EXPECT_EQ(readFile(folder / "02stand.stn"),
              withCrLf(standingsReport("02", raceTwo.event, raceTwo.track, standings2)));
    EXPECT_EQ(folder.stateFileBytes().substr(0, 1), "\x53");
}

// ---- The chains' questions and failure paths ------------------------------------------------

constexpr std::string_view refreshQuestion = "Would you like to run patch to update carset";
constexpr std::string_view gameStarts = "Now the game will start !!!!";
constexpr std::string_view qualifyingOver = "Qualification is over !!!!";
constexpr std::string_view raceOver = "Race is over !!!!";

// Keys of a session that succeeds: the start box, the parameters, the success box.
std::string session(const std::string& word) {
    return " " + word + "\r ";
}

TEST_F(SeasonRun, QualifyingRetryAndNoGoBackToTheMenu) {
    const RunResult result = runKeys("1" + session("q:1:michigan:3:nobin") + "y" +
                                     session("q:1:michigan:3:nobin") + "n\x1b");
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> expected = {std::string(refreshQuestion),
                                               std::string(gameStarts),
                                               "Saved qualify results (BIN file) was not found",
                                               "Qualification session was unsuccessful !",
                                               std::string(gameStarts),
                                               "Saved qualify results (BIN file) was not found",
                                               "Qualification session was unsuccessful !"};
    EXPECT_EQ(boxesShown(), expected);
    EXPECT_EQ(selectedAtLastKey(), 0);
    EXPECT_FALSE(ownFile("01qual_r.stn"));
}

TEST_F(SeasonRun, NoToTheRaceKeepsTheGridAndTheRaceCanFollowLater) {
    // No at Q2; then "2" runs the race from the grid left behind; it fails, and no at Q3.
    const RunResult result = runKeys("1" + session("q:1:michigan:3") + " n" + "2" +
                                     session("r:1:michigan:3:nostn") + "n\x1b");
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> expected = {
        std::string(refreshQuestion),     std::string(gameStarts),
        std::string(qualifyingOver),      "Qualification session was successful !",
        std::string(gameStarts),          "Following file (Race results) was not found:",
        "Race session was unsuccessful !"};
    EXPECT_EQ(boxesShown(), expected);
    EXPECT_EQ(selectedAtLastKey(), 1);
    EXPECT_TRUE(ownFile("01qual_r.stn"));
    EXPECT_FALSE(ownFile("01race.stn"));
}

TEST_F(SeasonRun, NoToTheScoringKeepsTheCapturedResultsAndTheRace) {
    const RunResult result =
        runKeys("1" + session("q:1:michigan:3") + " y" + session("r:1:michigan:3") + " n\x1b");
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> boxes = boxesShown();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2], raceOver);
    EXPECT_EQ(boxes.back(), "Race session was successful !");
    EXPECT_EQ(selectedAtLastKey(), 1);
    EXPECT_TRUE(ownFile("01race.stn"));
    EXPECT_FALSE(ownFile("korvant.pts"));
    EXPECT_EQ(folder.stateFileBytes().substr(0, 1), "\x51");
}

// A scoring that fails on a file of its own (here a read-only korvant.pts) says so in its box
// and goes back to the menu on the race item, without the notice that the race comes first:
// the race was run, and its results are kept.
TEST_F(SeasonRun, AScoringFailureOtherThanMissingResultsDoesNotBlameTheRace) {
    writeFile(folder / "korvant.pts", "");
    testing_support::makeReadOnly(folder / "korvant.pts", true);
    const RunResult result =
        runKeys("1" + session("q:1:michigan:3") + " y" + session("r:1:michigan:3") + " y \x1b");
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> boxes = boxesShown();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2], "Race session was successful !");
    EXPECT_EQ(boxes.back(), "The following file is read-only:");
    EXPECT_EQ(selectedAtLastKey(), 1);
    EXPECT_TRUE(ownFile("01race.stn"));
    EXPECT_FALSE(ownFile("01stand.stn"));
    EXPECT_EQ(folder.stateFileBytes().substr(0, 1), "\x51");
    testing_support::makeReadOnly(folder / "korvant.pts", false);
}

TEST_F(SeasonRun, StrengthOfTwoHundredWritesNoGridAndAsksNothing) {
    RaceLineFields fields;
    fields.numbers = "3     200    100    1    2   NW";
    folder.writeCalendar("2", {raceLine(fields), raceLine(fields)});
    folder.presenter.onKey = [this] {
        const fs::path save = folder / "sim/tracks/michigan/racesave.bin";
        if (fs::exists(save)) {
            simulatorSave = readFile(save);
        }
    };
    const RunResult result = runKeys("1" + session("q:1:michigan:3") + " \x1b");
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> expected = {std::string(refreshQuestion),
                                               std::string(gameStarts), std::string(qualifyingOver),
                                               "Wrong AI cars strength in 'korvant.cal' file !!!"};
    EXPECT_EQ(boxesShown(), expected);
    EXPECT_EQ(selectedAtLastKey(), 0);
    EXPECT_FALSE(ownFile("01qual_r.stn"));
    ASSERT_FALSE(simulatorSave.empty());
    EXPECT_EQ(readFile(folder / "sim/tracks/michigan/racesave.bin"), simulatorSave);
}

// The keys of a whole race up to the standings view: qualifying, its view, yes, the race, its
// view, yes.
std::string wholeRaceToStandings() {
    return "1" + session("q:1:michigan:3") + " y" + session("r:1:michigan:3") + " y";
}

TEST_F(SeasonRun, ClosedWindowInTheRaceViewEndsWithTheCaptureKept) {
    const std::string keys = "1" + session("q:1:michigan:3") + " y" + session("r:1:michigan:3");
    folder.presenter.closeAtKey(keys.size() + 1);  // the race view, after the refresh question
    const RunResult result = runKeys(keys);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(endsWithFarewell(result.output)) << result.output;
    EXPECT_TRUE(ownFile("01race.stn"));
    EXPECT_FALSE(ownFile("korvant.pts"));
    EXPECT_EQ(folder.stateFileBytes().substr(0, 1), "\x51");
}

// The database holds the race once the scoring is done: a window closed in the standings view
// still moves the season on, so that the race cannot be scored twice.
TEST_F(SeasonRun, ClosedWindowInTheStandingsStillMovesTheSeasonOn) {
    const std::string keys = wholeRaceToStandings();
    folder.presenter.closeAtKey(keys.size() + 1);
    const RunResult result = runKeys(keys);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(endsWithFarewell(result.output)) << result.output;
    EXPECT_TRUE(ownFile("korvant.pts"));
    EXPECT_TRUE(ownFile("01stand.stn"));
    EXPECT_EQ(folder.stateFileBytes().substr(0, 1), "\x52");
}

// The next race number goes into korvant.ini in the same change as the race into korvant.pts:
// a korvant.ini that cannot be written stops the scoring before anything is changed, so the
// race can be scored again once it is repaired.
TEST_F(SeasonRun, StateFileThatCannotBeUpdatedStopsTheScoringBeforeAnythingChanges) {
    const fs::path stateFile = folder / "korvant.ini";
    folder.presenter.onKey = [&] {
        if (ownFile("01race.stn")) {
            testing_support::makeReadOnly(stateFile);
        }
    };
    const RunResult result = runKeys(wholeRaceToStandings() + "  \x1b");
    EXPECT_EQ(result.status, 0);
    bool shown = false;
    for (const MessageBoxText& box : folder.presenter.boxes()) {
        shown = shown || (box.lines[0] == "The following file could not be written:" &&
                          box.lines[1] == "korvant.ini");
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ownFile("korvant.pts"));
    EXPECT_FALSE(ownFile("01stand.stn"));
    EXPECT_FALSE(fs::exists(folder / "history"));
    EXPECT_EQ(folder.stateFileBytes().substr(0, 1), "\x51");
    testing_support::makeReadOnly(stateFile, false);
}

}  // namespace
}  // namespace season_test
