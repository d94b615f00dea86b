#pragma once
// What the benchmarks share: the test kit's scratch folder and whole-file helpers, running a
// program as a separate process, and the car-set members and archives they time, built from
// the archive and list formats' rules (never by the code being timed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/scratch_folder.h"

namespace bench {

// Scratch folders and whole-file writes and reads are the test kit's (a failed write throws).
using testing_support::readFile;
using testing_support::ScratchFolder;
using testing_support::writeFile;

// Calls `work` and records its wall time as the iteration's time (benchmarks with manual
// time); returns what `work` returned.
template <class Work>
auto timedCall(benchmark::State& state, Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    auto result = work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    return result;
}

// Puts what the set-up wrote in `folder`'s file system on the disk (syncfs), so that a timed
// run that syncs pays for its own writes only.
void settle(const std::filesystem::path& folder);

// One side of a paired comparison: made ready (untimed), run (timed; its exit status), then
// its work checked.
struct TimedSide {
    std::function<void()> prepare;
    std::function<int()> run;
    std::function<bool()> check;
};

// Runs the sides A, B, B, A in every iteration, so that a drift of the machine's speed weighs
// on both alike, and records A's mean time as the iteration's time, B's as the counter
// "baseline_s" and A/B as the counter "ratio". Stops with an error when a side fails.
void pairedRuns(benchmark::State& state, const TimedSide& a, const TimedSide& b);

// Runs `body` in a child process of its own in `folder`, its standard output and error
// thrown away, and waits for it. Returns what `body` returns (the child's exit status), or -1
// when the child did not end normally.
int runQuietChild(const std::filesystem::path& folder, const std::function<int()>& body);
// Runs a program in `folder` the same way. Returns its exit status, or -1.
int runProcess(const std::filesystem::path& folder, const std::vector<std::string>& argv);

// The car set the m-forge benchmarks move: `count` members of `memberSize` bytes each.
struct CarSet {
    std::size_t count = 0;
    std::size_t memberSize = 0;

    std::string memberName(std::size_t index) const;  // "car0000.pcx", 11 characters
    std::string memberBytes(std::size_t index) const;
    // The archive the packer writes for these members (zero bytes after each name).
    std::string archiveBytes() const;
    // The list the unpacker writes for `archiveName`; also a list the packer reads.
    std::string listText(std::string_view archiveName) const;

    void writeMembers(const std::filesystem::path& folder) const;
    void removeMembers(const std::filesystem::path& folder) const;
    // True when every member is in `folder` with its bytes.
    bool membersIntact(const std::filesystem::path& folder) const;
    // True when no member is left in `folder`.
    bool membersGone(const std::filesystem::path& folder) const;
};

}  // namespace bench
