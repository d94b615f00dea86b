// Growth with the size of an input from outside: korvant-page on a season database of 50,000
// and 100,000 lines, and korvant's scoring of a captured race of 10 and 20 MB (its results
// behind megabytes of other lines, and more result lines than a race holds). Each is run at
// both sizes and fitted to n (Google Benchmark's complexity fit): doubling the input should
// double the time, and the larger size stay well under two seconds. Every run checks what it
// produced.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench_files.h"
#include "formats/result_files.h"
#include "page/korvant_page.h"
#include "records/season.h"
#include "scoring/standings.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

std::int16_t narrow(long value) {
    return static_cast<std::int16_t>(value);
}

// "Driver 000001": names of one length, none inside another.
std::string driverName(long d) {
    std::string digits = std::to_string(d);
    return "Driver " + std::string(6 - digits.size(), '0') + digits;
}

// korvant.pts of `lines` drivers, each with its own points, in CR LF lines.
std::string databaseText(long lines) {
    std::string text;
    for (long d = 0; d < lines; ++d) {
        formats::DatabaseLine line;
        line.points = narrow(d % 997);
        line.carNumber = narrow(d % 99 + 1);
        line.name = driverName(d);
        line.starts = 1;
        line.best = narrow(d % 33 + 1);
        line.worst = line.best;
        std::string written = formats::databaseLineText(line);
        written.pop_back();
        text += written + "\r\n";
    }
    return text;
}

// A season folder for the page after its first race: the calendar, korvant.ini of race 2 and
// the database.
void writePageSeason(const fs::path& folder, long lines) {
    const std::string simulator = "c:\\sim\\indy.exe";
    writeFile(folder / "korvant.ini", std::string(1, static_cast<char>(82)) +
                                          static_cast<char>(simulator.size()) + simulator);
    writeFile(folder / "korvant.cal",
              "1\r\nBench season\r\n    Bench 500            bench       33    90    100   10    "
              "10  N\r\n");
    writeFile(folder / "korvant.pts", databaseText(lines));
}

void pageOnLargeDatabase(benchmark::State& state) {
    const long lines = state.range(0);
    const ScratchFolder folder;
    writePageSeason(folder.path(), lines);
    const std::string top = driverName(996);  // the first of the most points
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = timedCall(
            state, [&] { return page::runSeasonPage({folder.path().string()}, out, err); });
        const std::string html = readFile(folder / "season.html");
        if (status != 0 || html.find(top) == std::string::npos ||
            html.find(driverName(lines - 1)) == std::string::npos) {
            state.SkipWithError("the page does not list the database's drivers");
            break;
        }
    }
    state.SetComplexityN(lines);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(pageOnLargeDatabase)
    ->Arg(50'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The captured NNrace.stn: the capture's header, `padding` bytes of lines that are no result
// lines, 45 drivers' result lines, then as many again that the race cannot hold.
std::string largeCapture(long padding) {
    std::string text = formats::raceCaptureHeader({"01", "Bench 500", "bench"});
    const std::string filler = "# a remark line of the simulator's output, no result line\r\n";
    while (static_cast<long>(text.size()) < padding) {
        text += filler;
    }
    for (long k = 0; k < 90; ++k) {
        formats::ResultLine line;
        line.finishPos = narrow(k % 45 + 1);
        line.carNumber = narrow(k % 45 + 1);
        line.startPos = narrow(k % 45 + 1);
        line.name = driverName(k);
        line.lapsCompleted = 200;
        line.lapsLed = narrow(k == 0 ? 100 : 0);
        text += formats::resultLineText(line) + "\r\n";
    }
    return text;
}

void scoringLargeRaceFile(benchmark::State& state) {
    const long megabytes = state.range(0);
    const ScratchFolder folder;
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    writeFile(folder / "01race.stn", largeCapture(megabytes * 1024 * 1024));
    korvant::SeasonState season;
    season.ownFolder = folder.path().string();
    season.raceNumber = 1;
    season.raceTag = "01";
    season.race.eventName = "Bench 500";
    season.race.trackName = "bench";
    for (auto _ : state) {
        fs::remove(folder / "korvant.pts");
        korvant::DriverTable standings;
        const scoring::ScoringStatus status =
            timedCall(state, [&] { return scoring::scoreRace(season, standings); });
        // The winner (first line, pole, most laps led) has 22 points; the race holds 45.
        if (status != scoring::ScoringStatus::Scored || standings.size() != 45 ||
            standings[0].name != driverName(0) || standings[0].points != 22) {
            state.SkipWithError("the standings differ from the scoring rules");
            break;
        }
    }
    fs::current_path(previous);
    state.SetComplexityN(megabytes);
    state.counters["megabytes"] = static_cast<double>(megabytes);
}
BENCHMARK(scoringLargeRaceFile)
    ->Arg(10)
    ->Arg(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace bench
