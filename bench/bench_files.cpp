/*
 * Makes the car-set files the benchmarks work on and times that work in child processes. A
 * member's name and bytes are computed from its index alone, so the checks after a run build the
 * expected bytes again and need no stored copy. runProcess hands an exec to runQuietChild, which
 * does the fork and the wait. pairedRuns takes each side through prepare, run and check, with the
 * clock on run alone.
 */
#include "bench_files.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace bench {

namespace fs = std::filesystem;

namespace {

// Low byte first: 2,000 (0x7D0) in two bytes becomes D0 07. Bits above `width` bytes are dropped.
void appendLittleEndian(std::string& bytes, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The sum of the fields archiveBytes writes per entry, 2 + 4 + 4 + 13 + 4; the member offsets
// depend on it.
constexpr std::size_t entrySize = 27;
constexpr std::size_t nameFieldSize = 13;

}  // namespace

namespace {

// Prepares, runs and checks one side; its wall time in seconds, or a negative number when it
// failed.
double timeSide(const TimedSide& side) {
    side.prepare();
    const auto start = std::chrono::steady_clock::now();
    const int status = side.run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The time is fixed before the check, so comparing the files is not measured.
    return status == 0 && side.check() ? took.count() : -1.0;
}

}  // namespace

void settle(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0) {
        throw std::runtime_error("cannot put " + folder.string() + " on the disk");
    }
    ::close(fd);
}

void pairedRuns(benchmark::State& state, const TimedSide& a, const TimedSide& b) {
    for (auto _ : state) {
        const double a1 = timeSide(a);
        const double b1 = timeSide(b);
        const double b2 = timeSide(b);
        const double a2 = timeSide(a);
        if (a1 < 0 || a2 < 0 || b1 < 0 || b2 < 0) {
            state.SkipWithError("a side of the pair did not do its work");
            break;
        }
        state.SetIterationTime((a1 + a2) / 2);
        state.counters["baseline_s"] = (b1 + b2) / 2;
        // If each run is 0.1 s slower than the last, starting at 1.0 s, A takes 1.0 and 1.3, B 1.1
        // and 1.2: both sum to 2.3 and the ratio stays 1.
        state.counters["ratio"] = (a1 + a2) / (b1 + b2);
    }
}

int runQuietChild(const fs::path& folder, const std::function<int()>& body) {
    // Empties the stdio buffers before fork copies them, so the child cannot write the parent's
    // pending output again.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    // The child leaves through _exit, so the parent's exit handlers and destructors do not run in
    // it as well.
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet < 0 || ::dup2(quiet, 1) < 0 || ::dup2(quiet, 2) < 0 ||
            ::chdir(folder.c_str()) != 0) {
            ::_exit(127);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

int runProcess(const fs::path& folder, const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        // The pointers stay valid because `argv` outlives the call, which waits for the child.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    return runQuietChild(folder, [&args] {
        ::execvp(args[0], args.data());
        return 127;
    });
}

std::string CarSet::memberName(std::size_t index) const {
    // Names repeat from index 10,000 on; up to there the number has at most four digits, so the
    // padding below cannot go negative.
    std::string number = std::to_string(index % 10000);
    number.insert(0, 4 - number.size(), '0');
    return "car" + number + ".pcx";
}

std::string CarSet::memberBytes(std::size_t index) const {
    // Every byte value occurs, line ends and Ctrl-Z included, and no two members are alike.
    std::string bytes(memberSize, '\0');
    for (std::size_t i = 0; i < memberSize; ++i) {
        bytes[i] = static_cast<char>((i * 7 + index * 13 + i / 251) & 0xFF);
    }
    return bytes;
}

std::string CarSet::archiveBytes() const {
    std::string bytes;
    appendLittleEndian(bytes, count, 2);
    // Offsets count from the start of the archive: with 2,000 members the first is 2 + 27 * 2,000
    // = 54,002. The second loop must add the bytes in the same order as the entries.
    std::uint64_t offset = 2 + entrySize * count;
    for (std::size_t i = 0; i < count; ++i) {
        appendLittleEndian(bytes, 5, 2);
        appendLittleEndian(bytes, memberSize, 4);
        appendLittleEndian(bytes, memberSize, 4);
        std::string name = memberName(i);
        name.resize(nameFieldSize, '\0');
        bytes += name;
        appendLittleEndian(bytes, offset, 4);
        offset += memberSize;
    }
    for (std::size_t i = 0; i < count; ++i) {
        bytes += memberBytes(i);
    }
    return bytes;
}

std::string CarSet::listText(std::string_view archiveName) const {
    std::string text = std::string(archiveName) + "\r\n" + std::to_string(count) + "\r\n";
    for (std::size_t i = 0; i < count; ++i) {
        text += memberName(i) + "\r\n";
    }
    return text;
}

void CarSet::writeMembers(const fs::path& folder) const {
    for (std::size_t i = 0; i < count; ++i) {
        writeFile(folder / memberName(i), memberBytes(i));
    }
}

void CarSet::removeMembers(const fs::path& folder) const {
    for (std::size_t i = 0; i < count; ++i) {
        std::error_code ignored;
        fs::remove(folder / memberName(i), ignored);
    }
}

bool CarSet::membersIntact(const fs::path& folder) const {
    for (std::size_t i = 0; i < count; ++i) {
        if (readFile(folder / memberName(i)) != memberBytes(i)) {
            return false;
        }
    }
    return true;
}

bool CarSet::membersGone(const fs::path& folder) const {
    for (std::size_t i = 0; i < count; ++i) {
        if (fs::exists(folder / memberName(i))) {
            return false;
        }
    }
    return true;
}

}  // namespace bench
