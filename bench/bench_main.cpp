// The benchmark program: Google Benchmark's console report, then the medians side by side
// with their ratios and targets, as a Markdown table.
#include <benchmark/benchmark.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Keeps the median of every benchmark as it is reported.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Called by the library as results come in. The base class still prints its console report;
    // this only collects what printComparisons needs later.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Once set, this stays set, so one failed run is enough to make main return 1.
            failed_ = failed_ || run.error_occurred;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // The reported time is in the benchmark's own unit, and the multiplier is units
                // per second: 2,500 ms / 1,000 = 2.5 s. Everything kept here is in seconds.
                medians_[nameOf(run)] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                // On a median run the library has taken the median of each counter too, so this is
                // the median of the repetitions' ratios. Benchmarks without both counters are not
                // pairs and are left out.
                const auto ratio = run.counters.find("ratio");
                const auto baseline = run.counters.find("baseline_s");
                if (ratio != run.counters.end() && baseline != run.counters.end()) {
                    pairs_[nameOf(run)] = {ratio->second.value, baseline->second.value};
                }
            }
        }
    }

    // Median seconds of a benchmark, or a negative number when it did not run.
    double median(const std::string& name) const {
        // No measured time is negative, so -1 can stand for a benchmark that was filtered out or
        // gave no median.
        const auto found = medians_.find(name);
        return found == medians_.end() ? -1.0 : found->second;
    }
    bool failed() const { return failed_; }

    // The median ratio and baseline seconds of a paired benchmark; negative when it did not run.
    struct Pair {
        double ratio = -1;
        double baseline = -1;
    };
    Pair pair(const std::string& name) const {
        const auto found = pairs_.find(name);
        return found == pairs_.end() ? Pair{} : found->second;
    }

private:
    // Joins only the name and the arguments, as in "unpack/m-forge/500". The library's full name
    // also carries parts such as the repetitions and manual time, which would not match the names
    // in the tables below.
    static std::string nameOf(const Run& run) {
        const std::string& args = run.run_name.args;
        return run.run_name.function_name + (args.empty() ? "" : "/" + args);
    }

    std::map<std::string, double> medians_;
    std::map<std::string, Pair> pairs_;
    bool failed_ = false;
};

// One row of the first table. `measured` and `baseline` are looked up in the reporter by exact
// name, so a row whose benchmark is renamed disappears from the table without an error. A target
// of 0 means that no verdict is printed.
struct Comparison {
    const char* work;
    const char* measured;
    const char* baseline;  // nullptr: compared with a time limit instead
    double target;         // largest ratio, or the time limit in seconds
    const char* targetText;
};

// The text of a target is separate from its number and has to be changed with it. In the row of
// 2,000 against 500 members both sides are m-forge: four times the members would give a ratio of 4
// if the time grew in step, and 4.5 leaves some room.
const Comparison comparisons[] = {
    {"pack 2,000 members (and delete them)", "pack/m-forge", "pack/cat+rm", 0, ""},
    {"pack 2,000 members (flushed, then delete them)", "pack/m-forge", "pack/cat+sync+rm", 1.1,
     "at most 1.1 x cat + sync + rm"},
    {"pack 2,000 members", "pack/m-forge", "pack/tar cf --remove-files", 0, ""},
    {"unpack 500 members into an empty folder", "unpack/m-forge/500", "unpack/tar xf/500", 1.2,
     "at most 1.2 x tar xf"},
    {"unpack 2,000 members into an empty folder", "unpack/m-forge/2000", "unpack/tar xf/2000", 1.2,
     "at most 1.2 x tar xf"},
    {"unpack 2,000 members over the same members", "unpack over existing/m-forge",
     "unpack over existing/tar xf && sync -f .", 1.2, "at most 1.2 x tar xf && sync -f ."},
    {"unpack 2,000 against 500 members", "unpack/m-forge/2000", "unpack/m-forge/500", 4.5,
     "at most 4.5"},
    {"race batch: copy, ren, del of 2,000 files", "batch/copy ren del",
     "batch/cp mv rm && sync -f .", 1.5, "at most 1.5 x cp, mv, rm && sync -f ."},
    {"scoring a race into the 98-race database", "scoring/race into 98 races", nullptr, 0.005,
     "under 5 ms"},
    {"qualifying grid of 45 drivers", "scoring/qualifying grid", nullptr, 0, ""},
    {"korvant start-up to the race menu", "korvant start-up to the race menu", nullptr, 0.050,
     "under 50 ms"},
};

// Paired comparisons: both sides run A B B A in every repetition; the ratio is taken within
// each repetition, and its median reported.
struct PairedComparison {
    const char* work;
    const char* paired;
    // Only a label for the table, unlike Comparison's baseline: the time comes from the pair's own
    // counter.
    const char* baseline;
    double target;
    const char* targetText;
};

const PairedComparison pairedComparisons[] = {
    {"pack 2,000 members (flushed, then delete them)", "paired/pack", "cat + sync + rm", 1.1,
     "at most 1.1"},
    {"unpack 500 members into an empty folder", "paired/unpack/500", "tar xf", 1.2, "at most 1.2"},
    {"unpack 2,000 members into an empty folder", "paired/unpack/2000", "tar xf", 1.2,
     "at most 1.2"},
    {"unpack 2,000 members over the same members", "paired/unpack over existing",
     "tar xf && sync -f .", 1.2, "at most 1.2"},
    {"race batch: copy, ren, del of 2,000 files", "paired/batch copy ren del",
     "cp, mv, rm && sync -f .", 1.5, "at most 1.5"},
};

// Picks the unit by size: 0.25 gives "0.25 s", 0.05 gives "50.00 ms" and 0.00005 gives "50.0 us".
// Negative "did not run" values must be filtered out by the caller.
std::string seconds(double value) {
    char text[32];
    if (value >= 0.1) {
        std::snprintf(text, sizeof text, "%.2f s", value);
    } else if (value >= 1e-4) {
        std::snprintf(text, sizeof text, "%.2f ms", value * 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.1f us", value * 1e6);
    }
    return text;
}

std::string cpuModel() {
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line)) {
        // /proc/cpuinfo repeats this line for each processor; the first one is taken for the whole
        // machine.
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown CPU";
}

// The first three fields of /proc/loadavg: how busy the machine was with other work.
std::string loadAverages() {
    std::ifstream info("/proc/loadavg");
    std::string one, five, fifteen;
    info >> one >> five >> fifteen;
    // The stream is good only when all three fields were read, so a missing or short file gives
    // "unknown".
    return info ? one + " " + five + " " + fifteen : "unknown";
}

// The kind of file system the scratch folders lie on: its flushes to disk are part of every
// time measured there.
std::string scratchFileSystem() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) {
        return folder.string();
    }
    struct Known {
        std::uint32_t magic;
        const char* name;
    };
    const Known known[] = {{0xEF53, "ext2/3/4"},
                           {0x01021994, "tmpfs"},
                           {0x58465342, "xfs"},
                           {0x9123683E, "btrfs"},
                           {0x794C7630, "overlay"}};
    std::string name = "another file system";
    for (const Known& k : known) {
        // The type of f_type differs between platforms and may be signed. Cutting it to 32
        // unsigned bits lets a value with the top bit set, such as 0x9123683E, compare equal.
        if (static_cast<std::uint32_t>(info.f_type) == k.magic) {
            name = k.name;
        }
    }
    return folder.string() + " on " + name;
}

void printMachine() {
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    // The temporary strings behind the c_str() pointers live until the end of this statement, so
    // the call must stay one expression.
    std::printf(
        "\nMachine: %ld processors (nproc), %s; measured %s; load average at the end %s; "
        "scratch folders in %s.\n",
        ::sysconf(_SC_NPROCESSORS_ONLN), cpuModel().c_str(), date, loadAverages().c_str(),
        scratchFileSystem().c_str());
}

void printComparisons(const MedianReporter& reporter) {
    std::printf("\n| work | this system | standard tools | ratio | target |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const Comparison& c : comparisons) {
        const double measured = reporter.median(c.measured);
        // A benchmark that did not run, for example because of a filter on the command line, loses
        // its row and the others still print.
        if (measured < 0) {
            continue;
        }
        if (c.baseline == nullptr) {
            // A time limit must be beaten, so a time equal to it is missed; the ratio targets
            // further down are met when equal.
            const char* verdict = c.target <= 0 ? "" : measured < c.target ? " (met)" : " (MISSED)";
            std::printf("| %s | %s | | | %s%s |\n", c.work, seconds(measured).c_str(), c.targetText,
                        verdict);
            continue;
        }
        const double baseline = reporter.median(c.baseline);
        // Covers both the -1 of a baseline that did not run and a zero, which the division below
        // could not take.
        if (baseline <= 0) {
            continue;
        }
        // A ratio of two separate medians: 3.0 s against 2.0 s gives 1.50, which meets a target of
        // 1.5.
        const double ratio = measured / baseline;
        const char* verdict = c.target <= 0 ? "" : ratio <= c.target ? " (met)" : " (MISSED)";
        std::printf("| %s | %s | %s: %s | %.2f | %s%s |\n", c.work, seconds(measured).c_str(),
                    c.baseline, seconds(baseline).c_str(), ratio, c.targetText, verdict);
    }
    std::printf("\nPaired runs (A B B A in each of 5 repetitions, median of the ratios):\n\n");
    std::printf("| work | this system | standard tools | ratio | target |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const PairedComparison& c : pairedComparisons) {
        const double measured = reporter.median(c.paired);
        // The ratio printed need not equal the quotient of the two times beside it, as each is a
        // median of its own. Repetitions of 1 s against 2 s, 2 against 1 and 3 against 4 have
        // median times of 2 and 2, but a median ratio of 0.75.
        const MedianReporter::Pair pair = reporter.pair(c.paired);
        if (measured < 0 || pair.ratio < 0) {
            continue;
        }
        const char* verdict = pair.ratio <= c.target ? " (met)" : " (MISSED)";
        std::printf("| %s | %s | %s: %s | %.2f | %s%s |\n", c.work, seconds(measured).c_str(),
                    c.baseline, seconds(pair.baseline).c_str(), pair.ratio, c.targetText, verdict);
    }
    printMachine();
}

// The benchmarks' repetitions run in random order among each other unless told otherwise,
// so that a drift of the machine during the run does not favour one side of a comparison.
std::vector<char*> withInterleaving(int argc, char** argv) {
    // Static because the returned vector points at it after this function ends, and a writable
    // array because the library takes char**.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    // Placed right after the program name, ahead of the user's arguments, so that the same flag
    // given by the user is read later and wins.
    args.insert(args.begin() + 1, interleave);
    args.push_back(nullptr);
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = withInterleaving(argc, argv);
    // One more than argc for the inserted flag; the closing null pointer is not counted.
    int count = argc + 1;
    // Takes the flags it knows out of the array and lowers `count`, so what is left after the
    // program name was not recognised and ends the program below.
    benchmark::Initialize(&count, args.data());
    argv = args.data();
    argc = count;
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Must come after the run, which fills the reporter's medians.
    printComparisons(reporter);
    std::fflush(stdout);
    // Only a benchmark that reported an error changes the exit status; a missed target shows in
    // the table alone.
    return reporter.failed() ? 1 : 0;
}
