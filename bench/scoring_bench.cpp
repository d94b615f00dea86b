// The scoring of korvant, in-process and without a screen: a race of 45 drivers scored and merged
// into a season database of the same 45 drivers after 98 races, and the qualifying grid of 45
// drivers. The expected standings and grid are worked out here from the scoring rules.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_files.h"
#include "formats/qualifying_files.h"
#include "formats/result_files.h"
#include "records/drivers.h"
#include "records/season.h"
#include "scoring/qualifying_grid.h"
#include "scoring/standings.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr int driverCount = 45;
constexpr int racesBefore = 98;
const int pointsTable[] = {20, 16, 14, 12, 10, 8, 6, 5, 4, 3, 2, 1};

// One driver's season figures, as korvant.pts holds them.
struct Season {
    std::string name;
    int car = 0;
    int points = 0, lcompl = 0, lled = 0, starts = 0, wins = 0, poles = 0, top5 = 0, top10 = 0;
    int best = 0, worst = 0;
};

// "Racer AA" to "Racer BS": names of one length, none inside another.
std::string driverName(int d) {
    // The first letter counts whole alphabets and the second the remainder: 25 gives "AZ", 26
    // gives "BA", 44 gives "BS".
    return std::string("Racer ") + static_cast<char>('A' + d / 26) +
           static_cast<char>('A' + d % 26);
}

// The cast does not check the range, so figures must stay within 16 signed bits. The largest here
// are the season laps, at most 15,484 before the race and 200 more in it.
std::int16_t narrow(int value) {
    return static_cast<std::int16_t>(value);
}

std::string databaseLine(const Season& s) {
    formats::DatabaseLine line;
    line.points = narrow(s.points);
    line.carNumber = narrow(s.car);
    line.name = s.name;
    line.lcompl = narrow(s.lcompl);
    line.lled = narrow(s.lled);
    line.starts = narrow(s.starts);
    line.wins = narrow(s.wins);
    line.poles = narrow(s.poles);
    line.top5 = narrow(s.top5);
    line.top10 = narrow(s.top10);
    line.best = narrow(s.best);
    line.worst = narrow(s.worst);
    return formats::databaseLineText(line);
}

// The season so far: every driver has started all 98 races.
std::vector<Season> seasonBefore() {
    // Drivers are stored in the order of their index, and seasonAfter relies on that when it uses
    // a driver's number as a position in this vector.
    std::vector<Season> season;
    for (int d = 0; d < driverCount; ++d) {
        Season s;
        s.name = driverName(d);
        s.car = d + 1;
        // 37 shares no factor with 900, so the 45 drivers begin with different points in an order
        // unlike the database's. Driver 1 has 437, while driver 25 wraps round (925 becomes 25)
        // and has 425.
        s.points = 400 + (d * 37) % 900;
        s.lcompl = 15'000 + d * 11;
        s.lled = (d * 53) % 700;
        s.starts = racesBefore;
        s.wins = d % 7;
        s.poles = d % 5;
        s.top5 = 10 + d % 20;
        s.top10 = 30 + d % 30;
        s.best = 1 + d % 4;
        s.worst = 20 + d % 25;
        season.push_back(s);
    }
    return season;
}

// The race: result line k is driver (7 k) mod 45, finishing k + 1; the driver of line 3
// starts from pole, the driver of line 5 leads the most laps.
struct RaceLine {
    int driver, finish, start, lcompl, lled;
};

std::vector<RaceLine> raceLines() {
    std::vector<RaceLine> lines;
    for (int k = 0; k < driverCount; ++k) {
        const int start = k == 3 ? 1 : (k == 0 ? 4 : k + 2);
        const int lled = k == 5 ? 90 : (k < 10 ? k * 3 : 0);
        lines.push_back({(7 * k) % driverCount, k + 1, start, 200 - k, lled});
    }
    return lines;
}

// The captured NNrace.stn: the capture's header, then the simulator's table.
std::string captureText(const std::vector<RaceLine>& race) {
    // The tag, event and track given here are the same values raceIntoSeason puts in its
    // SeasonState.
    std::string text = formats::raceCaptureHeader({"99", "Bench 500", "bench"});
    text += "Pos  # Car Start   Driver            Laps  Led\r\n";
    for (const RaceLine& r : race) {
        formats::ResultLine line;
        line.finishPos = narrow(r.finish);
        line.carNumber = narrow(r.driver + 1);
        line.startPos = narrow(r.start);
        line.name = driverName(r.driver);
        line.lapsCompleted = narrow(r.lcompl);
        line.lapsLed = narrow(r.lled);
        // The result text gets its line end here, unlike the database text, which already comes
        // with a line feed.
        text += formats::resultLineText(line) + "\r\n";
    }
    return text;
}

// The season after the race, by the scoring rules: points by the line's index, one for the
// pole, one for the most laps led; the statistics added; standings by points, equal points in
// database order.
std::vector<Season> seasonAfter(std::vector<Season> season, const std::vector<RaceLine>& race) {
    // The maximum is found before any points are given, since the bonus below goes to each line
    // that equals it.
    const int mostLed = std::max_element(race.begin(), race.end(), [](auto& a, auto& b) {
                            return a.lled < b.lled;
                        })->lled;
    for (std::size_t k = 0; k < race.size(); ++k) {
        const RaceLine& r = race[k];
        Season& s = season[static_cast<std::size_t>(r.driver)];
        s.points += (k < std::size(pointsTable) ? pointsTable[k] : 0) + (r.start == 1 ? 1 : 0) +
                    (r.lled == mostLed ? 1 : 0);
        s.lcompl += r.lcompl;
        s.lled += r.lled;
        s.starts += 1;
        s.wins += r.finish == 1 ? 1 : 0;
        s.poles += r.start == 1 ? 1 : 0;
        s.top5 += r.finish <= 5 ? 1 : 0;
        s.top10 += r.finish <= 10 ? 1 : 0;
        s.best = std::min(s.best, r.finish);
        s.worst = std::max(s.worst, r.finish);
    }
    // The result stays in database order because databaseText writes it as the expected
    // korvant.pts. Sorting is left to standingsAsExpected.
    return season;
}

// Writes both the database put in place before scoring and the one expected afterwards, so the two
// can be compared byte for byte.
std::string databaseText(const std::vector<Season>& season) {
    std::string text;
    for (const Season& s : season) {
        std::string line = databaseLine(s);
        line.pop_back();  // the line feed, written as CR LF in text mode
        text += line;
        text += "\r\n";
    }
    return text;
}

// The scratch folder made current while it lives.
class CurrentFolder {
public:
    // The old folder is stored in the initializer, before the change, so the destructor has
    // somewhere to return to.
    explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentFolder() { fs::current_path(previous_); }
    // A copy would restore the previous folder a second time, at the end of its own life.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path previous_;
};

bool standingsAsExpected(const korvant::DriverTable& standings, std::vector<Season> after) {
    // A stable sort is needed: drivers level on points must keep their database order, which a
    // plain sort could disturb.
    std::stable_sort(after.begin(), after.end(),
                     [](const Season& a, const Season& b) { return a.points > b.points; });
    // Equal sizes must be established first, as the loop indexes both tables with one counter.
    if (standings.size() != after.size()) {
        return false;
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        const korvant::DriverRecord& got = standings[i];
        if (got.name != after[i].name || got.points != after[i].points ||
            got.starts != after[i].starts || got.wins != after[i].wins) {
            return false;
        }
    }
    return true;
}

void raceIntoSeason(benchmark::State& state) {
    const ScratchFolder folder;
    // Declared after the scratch folder and so destroyed before it: the process has left the
    // folder by the time that object goes.
    const CurrentFolder current(folder.path());
    const std::vector<Season> before = seasonBefore();
    const std::vector<RaceLine> race = raceLines();
    const std::vector<Season> after = seasonAfter(before, race);
    const std::string databaseBefore = databaseText(before);
    const std::string databaseAfter = databaseText(after);
    writeFile(folder / "99race.stn", captureText(race));
    korvant::SeasonState season;
    season.ownFolder = folder.path().string();
    season.raceNumber = 99;
    season.raceTag = "99";
    season.race.eventName = "Bench 500";
    season.race.trackName = "bench";
    for (auto _ : state) {
        // Scoring updates this file, so each round restores it. Otherwise the second round would
        // add race 99 to a season that already includes it. The write stays outside the timed
        // call.
        writeFile(folder / "korvant.pts", databaseBefore);
        korvant::DriverTable standings;
        const scoring::ScoringStatus status =
            timedCall(state, [&] { return scoring::scoreRace(season, standings); });
        // The standings check covers name, points, starts and wins; comparing the whole file
        // covers the remaining statistics too.
        if (status != scoring::ScoringStatus::Scored || !standingsAsExpected(standings, after) ||
            readFile(folder / "korvant.pts") != databaseAfter ||
            !fs::exists(folder / "99stand.stn")) {
            state.SkipWithError("the standings or korvant.pts differ from the scoring rules");
            // SkipWithError only marks the run as failed, so the loop has to be left explicitly.
            break;
        }
    }
}

// Qualifying in time mode with the AI cars strength 90: the player's 60.000 becomes 66.000, the
// computer drivers keep their real times.
std::uint32_t realTime(int d) {
    // 17 and 45 share no factor, so the times all differ, in steps of 97 from 58,000 up to 62,268.
    // Driver 1 gets 17 steps, which is 59,649.
    return 58'000 + static_cast<std::uint32_t>((d * 17) % driverCount) * 97;
}

korvant::DriverTable gridDrivers() {
    korvant::DriverTable drivers(driverCount);
    for (int d = 0; d < driverCount; ++d) {
        korvant::DriverRecord& r = drivers[static_cast<std::size_t>(d)];
        r.name = driverName(d);
        r.carNumber = static_cast<std::int16_t>(d + 1);
        // Driver 0 is the player and has the unadjusted time; gridAsExpected looks for 66,000 in
        // its place.
        r.qual_time = d == 0 ? 60'000 : realTime(d);
        r.racesaveOffset = formats::racesaveOffset(static_cast<std::size_t>(d));
    }
    return drivers;
}

bool gridAsExpected(const korvant::DriverTable& grid, const std::string& racesave) {
    std::vector<std::pair<std::uint32_t, std::string>> expected;
    for (int d = 0; d < driverCount; ++d) {
        const std::uint32_t t = d == 0 ? 66'000 : realTime(d);
        expected.emplace_back(t, driverName(d));
        const auto at =
            static_cast<std::size_t>(formats::racesaveOffset(static_cast<std::size_t>(d)));
        const auto* bytes = reinterpret_cast<const unsigned char*>(racesave.data() + at);
        // Only the low 16 bits are compared. The computer drivers' times fit in them whole, but
        // the player's 66,000 is expected as 464.
        if (formats::getLapTime(bytes) != (t & 0xFFFF)) {
            return false;
        }
    }
    // The save file is checked in driver order above, the grid in order of time. At 66,000 the
    // player is slower than all the computer drivers and comes last.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (grid[i].name != expected[i].second || grid[i].qual_time != expected[i].first) {
            return false;
        }
    }
    return true;
}

void qualifyingGrid(benchmark::State& state) {
    const ScratchFolder folder;
    const CurrentFolder current(folder.path());
    // The length is the offset of the driver after the last, so the file reaches up to where a
    // 46th entry would start. The filler holds none of the times, which the call has to write.
    const std::string racesave(static_cast<std::size_t>(formats::racesaveOffset(driverCount)),
                               '\x55');
    const korvant::DriverTable drivers = gridDrivers();
    korvant::SeasonState season;
    season.ownFolder = folder.path().string();
    season.raceTag = "99";
    season.race.trackName = "bench";
    season.race.aiStrength = 90;
    season.qualifyingMode = korvant::QualifyingMode::Time;
    season.saveFilePath = (folder / "racesave.bin").string();
    for (auto _ : state) {
        writeFile(folder / "racesave.bin", racesave);
        // The call gets a fresh copy, so anything it changes in the table cannot carry over into
        // the next round.
        korvant::DriverTable table = drivers;
        korvant::DriverTable grid;
        const scoring::GridStatus status = timedCall(
            state, [&] { return scoring::computeQualifyingGrid(season, table, grid, true); });
        if (status != scoring::GridStatus::Computed ||
            !gridAsExpected(grid, readFile(folder / "racesave.bin")) ||
            !fs::exists(folder / "99qual_r.stn")) {
            state.SkipWithError("the grid differs from the qualifying rules");
            break;
        }
    }
}

}  // namespace

// Manual time counts what timedCall reports instead of the whole loop body, which keeps restoring
// the files and checking the results out of the figures.
BENCHMARK(raceIntoSeason)
    ->Name("scoring/race into 98 races")
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(qualifyingGrid)
    ->Name("scoring/qualifying grid")
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace bench
