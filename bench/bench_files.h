#pragma once
// What the benchmarks share: a scratch folder, whole-file reads and writes, running a program
// as a separate process, and the car-set members and archives they time, built from the
// archive and list formats' rules (never by the code being timed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A fresh folder below the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void writeBytes(const std::filesystem::path& file, std::string_view bytes);
// The whole file; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& file);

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

// Runs a program in `folder` with its standard output and error thrown away and waits for
// it. Returns its exit status, or -1 when it did not end normally.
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
