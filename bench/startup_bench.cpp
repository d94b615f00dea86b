// korvant from its start to the race menu, in-process with the headless presenter, on the
// demo season with race 1 next.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_files.h"
#include "formats/season_files.h"
#include "platform/clock.h"
#include "screen/headless.h"
#include "season/korvant.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

const fs::path demoDir = KORVANT_DEMO_DIR;

// A pixel of the menu's highlighted first option, and its colour once the menu is drawn.
constexpr int menuProbeX = 21;
constexpr int menuProbeY = 131;

// Keeps the colour of the menu probe at every key awaited.
class ProbingPresenter : public screen::HeadlessPresenter {
public:
    int waitKey(const screen::Pixels& pixels) override {
        probes.push_back(
            pixels[static_cast<std::size_t>(menuProbeY * screen::screenWidth + menuProbeX)]);
        return HeadlessPresenter::waitKey(pixels);
    }
    std::vector<int> probes;
};

// No pause is ever waited for on the way to the menu; a clock that keeps still.
class StillClock : public platform::Clock {
public:
    std::int64_t seconds() override { return 1'000'000'000; }
    void pause(int) override {}
};

std::vector<std::string> demoTracks() {
    std::ifstream calendar(demoDir / "korvant.cal");
    std::vector<std::string> tracks;
    std::string line;
    for (int number = 1; std::getline(calendar, line); ++number) {
        if (number > formats::raceLineOffset && line.size() > 25) {
            tracks.push_back(formats::decodeRaceLine(line).trackName);
        }
    }
    return tracks;
}

// The demo season in `root`, its simulator in sim/, race 1 next.
void layOutDemoSeason(const fs::path& root) {
    fs::create_directories(root / "sim/cars/wvydh78");
    fs::create_directories(root / "races/01");
    writeFile(root / "korvant.cal", readFile(demoDir / "korvant.cal"));
    writeFile(root / "races/01/01qual.txt", readFile(demoDir / "races/01/01qual.txt"));
    writeFile(root / "sim/indy.exe", "stand-in\n");
    writeFile(root / "sim/cars/wvydh78/wvydh78.dat", std::string(64, '\x7f'));
    writeFile(root / "sim/cars/wvydh78/drivers2.txt", readFile(demoDir / "drivers2.txt"));
    for (const std::string& track : demoTracks()) {
        fs::create_directories(root / "sim/tracks" / track);
        writeFile(root / "sim/tracks" / track / (track + ".dat"), "track\n");
    }
    const std::string game = (root / "sim/indy.exe").string();
    writeFile(root / "korvant.ini", formats::encodeStateFile(1, game));
}

// Standard output goes nowhere while it lives (korvant's farewell line on every run).
class QuietOutput {
public:
    QuietOutput() {
        std::fflush(stdout);
        saved_ = ::dup(1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::close(quiet);
    }
    ~QuietOutput() {
        std::fflush(stdout);
        ::dup2(saved_, 1);
        ::close(saved_);
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int saved_ = -1;
};

void startUpToMenu(benchmark::State& state) {
    const ScratchFolder folder;
    layOutDemoSeason(folder.path());
    const fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    bool reachedMenu = true;
    {
        const QuietOutput quiet;
        for (auto _ : state) {
            ProbingPresenter presenter;
            StillClock clock;
            presenter.pushKeys("n\x1b");  // no car-set refresh, then leave at the menu
            const int status = korvant::runKorvant(presenter, clock);
            reachedMenu = status == 0 && presenter.probes.size() == 2 &&
                          presenter.probes.back() == screen::lightCyan &&
                          presenter.pendingKeys() == 0;
            if (!reachedMenu) {
                break;
            }
        }
    }
    fs::current_path(previous);
    if (!reachedMenu) {
        state.SkipWithError("korvant did not reach the race menu");
    }
}

}  // namespace

BENCHMARK(startUpToMenu)
    ->Name("korvant start-up to the race menu")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace bench
