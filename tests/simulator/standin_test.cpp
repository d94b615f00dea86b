// The stand-in simulator as the scoring reads its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>

#include "dos/programs.h"
#include "platform/text.h"
#include "sim_fixture.h"
#include "support/record_lines.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

namespace simulator_test {
namespace {

// Splits at CR LF and drops the endings, so "a\r\nb\r\n" gives "a" and "b". Text after the last CR
// LF fails the expectation and is left out of the result.
std::vector<std::string> crLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        // Without this exit, end + 2 would wrap round from npos and the loop would start over near
        // the beginning of the text.
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A result line has its car number directly after the first '#', as in "#2"; the column header has
// a blank there and is rejected, as is a '#' that ends the line.
bool isResultLine(const std::string& line) {
    const std::size_t hash = line.find('#');
    return hash != std::string::npos && hash + 1 < line.size() && line[hash + 1] != ' ';
}

class StandinSimulator : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // Programs are started by bare name and the simulator logs its paths relative to the game
        // folder, so the base class's choice of current folder is replaced.
        fs::current_path(game);
        setOptions(4, 100);
    }
    // Rewrites the whole options file: the pattern bytes, with the car count at offset 85 and the
    // strength at offset 64, each as four bytes, lowest first. A strength of 150 becomes 96 00 00
    // 00 in hexadecimal.
    void setOptions(std::int32_t cars, std::int32_t strength) {
        std::string block = optionsPattern(157);
        auto put = [&](std::size_t offset, std::int32_t value) {
            for (int i = 0; i < 4; ++i) {
                block[offset + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
            }
        };
        put(85, cars);
        put(64, strength);
        writeFile(game / "gameopts.cfg", block);
    }
    int runWord(const std::string& word) { return dos::runProgram("indy.exe", {word}); }
    // Reads one lap time in milliseconds per car from the saved game: two bytes, low byte first,
    // in records of 81 bytes after the first 821. The fourth car's time is at 821 + 243 = 1064. A
    // file that is too short makes at() throw instead of yielding made-up times.
    std::vector<unsigned> gridTimes(std::size_t cars) const {
        const std::string bytes = readFile(track / "racesave.bin");
        std::vector<unsigned> times;
        for (std::size_t i = 0; i < cars; ++i) {
            const std::size_t at = 821 + 81 * i;
            times.push_back(static_cast<unsigned char>(bytes.at(at)) |
                            static_cast<unsigned char>(bytes.at(at + 1)) << 8);
        }
        return times;
    }
    // Looks for the name with a space, although the roster spells it with an underscore. Returns
    // an empty string when the player has no line, so callers that cut columns out of it check the
    // size first or fail on the exception.
    std::string playerLine(const std::string& file) const {
        for (const std::string& line : crLfLines(readFile(track / file))) {
            if (line.find("Ann Player") != std::string::npos) {
                return line;
            }
        }
        return {};
    }
};

TEST_F(StandinSimulator, QualifyingInSpeedModeMatchesTheSavedGame) {
    // The race number is given as 3 without a leading zero, yet the files expected below are named
    // with 03.
    ASSERT_EQ(runWord("qual:3:indy:42"), 0);
    EXPECT_EQ(fs::file_size(track / "racesave.bin"), 821u + 81u * 4u);  // four cars of five
    const std::vector<unsigned> times = gridTimes(4);

    const std::string text = readFile(track / "03qual.stn");
    EXPECT_EQ(text.find("Time"), std::string::npos);
    const std::string line = playerLine("03qual.stn");
    ASSERT_GE(line.size(), 56u);
    // Converts a lap in milliseconds to distance per hour with a lap length of 2.5: 45000 ms gives
    // 200. The tolerance allows for rounding to three decimals.
    EXPECT_NEAR(std::stod(line.substr(49)), 2.5 * 3600.0 * 1000.0 / times[0], 0.0005);
    for (unsigned time : times) {
        // A lap too long for the two-byte field would wrap, 70000 coming back as 4464, and this
        // lower bound would catch it.
        EXPECT_GE(time, 40000u);
        EXPECT_LT(time, 65536u);
    }
    EXPECT_EQ(logValue("wrote: "), "tracks\\indy\\03qual.stn");
}

TEST_F(StandinSimulator, QualifyingInTimeModeWritesTheTimeText) {
    ASSERT_EQ(runWord("qual:03:indy:42:time"), 0);
    const unsigned time = gridTimes(1)[0];
    const std::vector<std::string> lines = crLfLines(readFile(track / "03qual.stn"));
    const std::string player = playerLine("03qual.stn");
    const auto playerAt = std::find(lines.begin(), lines.end(), player);
    const auto timeHeader = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Time") != std::string::npos;
    });
    // A missing header leaves timeHeader at lines.end(), which is not before any line, so this
    // also proves that the header exists.
    EXPECT_LT(timeHeader, playerAt);

    char expected[16];
    // Minutes are padded with a blank and the other parts with zeros: 45678 ms becomes " 0:45.678"
    // and 65000 ms " 1:05.000".
    std::snprintf(expected, sizeof expected, "%2u:%02u.%03u", time / 60000, time % 60000 / 1000,
                  time % 1000);
    EXPECT_EQ(player.substr(47), expected);
}

TEST_F(StandinSimulator, SameSeedRepeatsTheRunAndStrengthSpeedsUpTheComputerDrivers) {
    ASSERT_EQ(runWord("qual:03:indy:42"), 0);
    // Every qualifying run replaces racesave.bin, so the times have to be taken out before the
    // next run.
    const std::vector<unsigned> first = gridTimes(4);
    ASSERT_EQ(runWord("qual:03:indy:42"), 0);
    EXPECT_EQ(gridTimes(4), first);
    ASSERT_EQ(runWord("qual:03:indy:43"), 0);
    EXPECT_NE(gridTimes(4), first);

    setOptions(4, 150);
    ASSERT_EQ(runWord("qual:03:indy:42"), 0);
    const std::vector<unsigned> stronger = gridTimes(4);
    EXPECT_EQ(stronger[0], first[0]);
    for (std::size_t i = 1; i < 4; ++i) {
        // Raising the strength from 100 to 150 takes exactly 2000 ms off each computer driver's
        // lap, 40 ms a point. Entry 0 is the player, whose time must not move. The seed stays 42,
        // so nothing else changes the times.
        EXPECT_EQ(stronger[i] + 2000, first[i]);
    }
}

TEST_F(StandinSimulator, CarCountBelowOneTakesTheWholeRoster) {
    setOptions(0, 100);
    ASSERT_EQ(runWord("qual:03:indy:1"), 0);
    // All five roster drivers are saved: 821 + 405 = 1226 bytes.
    EXPECT_EQ(fs::file_size(track / "racesave.bin"), 821u + 81u * 5u);
}

TEST_F(StandinSimulator, FlagsLeaveFilesOutAndABadWordWritesNothing) {
    ASSERT_EQ(runWord("qual:03:indy:42:nobin"), 0);
    EXPECT_TRUE(fs::exists(track / "03qual.stn"));
    EXPECT_FALSE(fs::exists(track / "racesave.bin"));
    // Removed so that the check after the "nostn" run cannot be met or spoiled by the previous
    // run's file.
    fs::remove(track / "03qual.stn");
    ASSERT_EQ(runWord("qual:03:indy:42:nostn"), 0);
    EXPECT_FALSE(fs::exists(track / "03qual.stn"));
    EXPECT_TRUE(fs::exists(track / "racesave.bin"));
    ASSERT_EQ(runWord("race:03:indy:42:nostn"), 0);
    EXPECT_FALSE(fs::exists(track / "03race.stn"));

    // With both qualifying files gone, the checks at the end show that neither rejected word wrote
    // anything.
    fs::remove(track / "racesave.bin");
    EXPECT_EQ(runWord("qual:03:indy:42:fast"), 1);
    EXPECT_EQ(logValue("error: "), "unknown flag 'fast'");
    EXPECT_EQ(runWord("qual:03:../../x:42"), 1);
    EXPECT_EQ(logValue("error: "), "bad track name '../../x'");
    EXPECT_FALSE(fs::exists(track / "03qual.stn"));
    EXPECT_FALSE(fs::exists(track / "racesave.bin"));
}

TEST_F(StandinSimulator, RaceResultsFollowTheGridAndTheScoringLayout) {
    // A saved game in which the last car is fastest and the player second.
    std::string save(821 + 81 * 4, '\0');
    // Times in roster order. Sorted, they put car 5 first with 40000, then cars 2, 3 and 4, which
    // gives the starting positions expected below.
    const unsigned grid[4] = {41000, 43000, 44000, 40000};
    for (std::size_t i = 0; i < 4; ++i) {
        // The same layout that gridTimes reads, low byte first: 41000 is stored as 28 A0 in
        // hexadecimal.
        save[821 + 81 * i] = static_cast<char>(grid[i] & 0xFF);
        save[822 + 81 * i] = static_cast<char>(grid[i] >> 8);
    }
    writeFile(track / "racesave.bin", save);
    ASSERT_EQ(runWord("race:03:indy:42"), 0);

    const std::vector<std::string> lines = crLfLines(readFile(track / "03race.stn"));
    std::vector<std::string> results;
    bool columnHeader = false;
    for (const std::string& line : lines) {
        if (isResultLine(line)) {
            results.push_back(line);
        } else {
            columnHeader = columnHeader || line.find("# ") != std::string::npos;
        }
    }
    EXPECT_TRUE(columnHeader);
    ASSERT_EQ(results.size(), 4u);

    const std::map<std::string, std::pair<int, int>> expected = {
        // name: car number, starting position
        {"Ann Player", {2, 2}},
        {"Al Unser Jr", {3, 3}},
        {"Emerson Fittipaldi", {4, 4}},
        {"Michael Andretti", {5, 1}}};
    int lapsLed = 0;
    // Starts above the limit of 30 laps so that the winner's line passes the comparison with its
    // predecessor.
    int previousLaps = 1000;
    const auto winnerLaps = static_cast<int>(platform::parseDecimalAt(results[0], 54));
    for (std::size_t k = 0; k < results.size(); ++k) {
        const std::string& line = results[k];
        ASSERT_GE(line.size(), 63u);
        EXPECT_EQ(platform::parseDecimalAt(line, 1), static_cast<std::int64_t>(k + 1));
        std::string name = line.substr(20, 29);
        // The name column is padded with blanks. Cutting at the first double blank keeps the
        // single blank inside "Al Unser Jr".
        name = name.substr(0, name.find("  "));
        // Has to stop the test here, because expected.at(name) below would throw for an unknown
        // name.
        ASSERT_EQ(expected.count(name), 1u) << name;
        EXPECT_EQ(line.substr(5, 1), "#");
        EXPECT_EQ(platform::parseDecimalAt(line, 6), expected.at(name).first) << name;
        EXPECT_EQ(platform::parseDecimalAt(line, 9), expected.at(name).second) << name;
        const auto laps = static_cast<int>(platform::parseDecimalAt(line, 54));
        // Lines are in finishing order, so nobody may have completed more laps than the car listed
        // above.
        EXPECT_LE(laps, previousLaps);
        EXPECT_LE(laps, 30);
        previousLaps = laps;
        lapsLed += static_cast<int>(platform::parseDecimalAt(line, 60));
    }
    EXPECT_EQ(lapsLed, winnerLaps);  // one car leads each lap raced
    EXPECT_EQ(logValue("grid from: "), "tracks\\indy\\racesave.bin");
}

// The player's pace on race day follows the race's seed: over a run of seeds, a player a
// little slower than the field finishes on the podium in some races and near the back in
// others, and the same seed gives the same race.
TEST_F(StandinSimulator, ThePlayersRaceVariesWithTheSeed) {
    constexpr int cars = 20;
    // The player drives car 1 here, not car 2 as in the standard roster, and is rated 850 against
    // a field that averages 862.
    std::vector<std::string> drivers = {
        testing_support::driverLine(1, {850, 850, 850, 850, 850, 850, 850, 850}, "Ann_Player")};
    for (int car = 2; car <= cars; ++car) {
        const int rating = 840 + car * 2;  // 844 to 880
        drivers.push_back(testing_support::driverLine(
            car, {rating, rating, rating, rating, rating, rating, rating, rating},
            "Driver_" + std::to_string(car)));
    }
    // SetUp left the roster read-only, so that has to be lifted before it can be replaced.
    testing_support::makeReadOnly(carSet / "drivers2.txt", false);
    writeFile(carSet / "drivers2.txt", testing_support::rosterText(drivers));
    setOptions(cars, 100);
    std::vector<int> finishes;
    for (int seed = 1; seed <= 40; ++seed) {
        const std::string tag = ":03:indy:" + std::to_string(seed);
        // Qualifying comes first because the race takes its grid from the racesave.bin this run
        // writes.
        ASSERT_EQ(runWord("qual" + tag), 0);
        ASSERT_EQ(runWord("race" + tag), 0);
        finishes.push_back(static_cast<int>(platform::parseDecimalAt(playerLine("03race.stn"), 1)));
        if (seed == 1) {
            // Kept in memory because the repeated race overwrites the file. The saved grid is the
            // same for both runs, so the texts must match byte for byte.
            const std::string first = readFile(track / "03race.stn");
            ASSERT_EQ(runWord("race" + tag), 0);
            EXPECT_EQ(readFile(track / "03race.stn"), first);
        }
    }
    const auto best = *std::min_element(finishes.begin(), finishes.end());
    const auto worst = *std::max_element(finishes.begin(), finishes.end());
    EXPECT_LE(best, 3) << "no podium in 40 races";
    // With 20 cars, the worst finish must be 15th or lower; together with the podium check this
    // shows a wide spread.
    EXPECT_GE(worst, cars - 5) << "always near the front";
    // At least six of the 40 races must end in the top ten, so one lucky podium is not enough.
    EXPECT_GT(std::count_if(finishes.begin(), finishes.end(), [](int f) { return f <= 10; }), 5);
}

TEST_F(StandinSimulator, ShortWordsPlayTheRaceTheCarSetWasPreparedFor) {
    // Race 2's batch file was left from before; race 3's names its track among other words.
    writeFile(carSet / "go02.bat", "echo race 02\r\n");
    writeFile(carSet / "go03.bat", "echo Car set prepared for race 03: Indy 500 at Indy\r\n");

    struct Case {
        std::string word;
        std::string session;  // as logged before the seed, which comes from the clock
        std::string flags;    // as logged after the seed
        std::string file;     // written in tracks\indy
    };
    // The order matters: "R" runs last, on the grid left by the qualifying runs. Its capital
    // letter also shows that the case of the word is ignored.
    const std::vector<Case> cases = {
        {"q", "qual:03:indy:", "", "03qual.stn"},
        {"qt", "qual:03:indy:", ":time", "03qual.stn"},
        {"R", "race:03:indy:", "", "03race.stn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // "q" and "qt" write the same file, so a leftover from the first would hide a failure of
        // the second.
        fs::remove(track / c.file);
        ASSERT_EQ(runWord(c.word), 0);
        const std::string session = logValue("session: ");
        // The seed is unknown, so it is skipped by looking for the next colon after the expected
        // prefix. In "qual:03:indy:123:time" that leaves ":time"; without flags there is no such
        // colon and the remainder counts as empty.
        const std::size_t seedEnd = session.find(':', c.session.size());
        EXPECT_EQ(session.substr(0, c.session.size()), c.session);
        EXPECT_EQ(seedEnd == std::string::npos ? "" : session.substr(seedEnd), c.flags);
        EXPECT_TRUE(fs::exists(track / c.file));
    }
    EXPECT_NE(readFile(track / "03qual.stn").find("Time"), std::string::npos);  // from "qt"
    EXPECT_TRUE(fs::exists(track / "racesave.bin"));
}

TEST_F(StandinSimulator, ShortWordsPlayTheBatchFileWrittenLastNotTheHighest) {
    // A new season's race 1 after a season of four: go04.bat is left from that season, and
    // korvant has just copied race 1's batch file into the car set.
    writeFile(carSet / "go04.bat", "echo race 04 at indy\r\n");
    writeFile(carSet / "go01.bat", "echo Car set prepared for race 01 at indy\r\n");
    // The two files are written almost at once and could carry the same time stamp. Setting
    // go04.bat a day behind go01.bat makes the order certain.
    fs::last_write_time(carSet / "go04.bat",
                        fs::last_write_time(carSet / "go01.bat") - std::chrono::hours(24));
    ASSERT_EQ(runWord("q"), 0);
    EXPECT_EQ(logValue("session: ").substr(0, 13), "qual:01:indy:");
    EXPECT_TRUE(fs::exists(track / "01qual.stn"));
    EXPECT_FALSE(fs::exists(track / "04qual.stn"));
}

TEST_F(StandinSimulator, ShortWordWithoutAPreparedRaceWritesNothing) {
    EXPECT_EQ(runWord("q"), 1);
    EXPECT_NE(logValue("error: ").find("no race prepared"), std::string::npos);
    // A batch file alone is not enough: this one names no installed track, so the short word still
    // fails.
    writeFile(carSet / "go03.bat", "echo a track that is not installed: monaco\r\n");
    EXPECT_EQ(runWord("q"), 1);
    EXPECT_EQ(runWord("x"), 1);
    EXPECT_EQ(logValue("error: "), "unknown session 'x' (q, qt or r)");
    EXPECT_FALSE(fs::exists(track / "03qual.stn"));
    EXPECT_FALSE(fs::exists(track / "racesave.bin"));
}

TEST_F(StandinSimulator, QuestionsTakeTheirDefaultsOnEnter) {
    writeFile(carSet / "go03.bat", "echo race 03 at indy\r\n");
    // One answer a line: the session, two empty lines that leave race 03 and track indy from the
    // batch file, then the seed 77.
    writeFile(temp / "answers.txt", "qt\n\n\n77\n");
    {
        // The block limits the redirection to this one run; the child process inherits the file as
        // its standard input.
        const StandardInputFrom answers(temp / "answers.txt");
        ASSERT_EQ(dos::runProgram("indy.exe", {}), 0);
    }
    EXPECT_EQ(logValue("session: "), "qual:03:indy:77:time");
    EXPECT_TRUE(fs::exists(track / "03qual.stn"));
}

}  // namespace
}  // namespace simulator_test
