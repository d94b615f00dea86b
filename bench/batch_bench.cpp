// The race batch interpreter's copy, ren and del over 2,000 files, each run as a process of
// its own, next to cp, mv and rm doing the same work on the same files, followed by sync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_files.h"
#include "dos/batch.h"

namespace bench {
namespace {

constexpr std::size_t fileSize = 52'428;
constexpr std::size_t fileCount = 2'000;

// Copies every file into a folder, renames every file, deletes the renamed ones: three
// commands over 2,000 files each. The folder and the files are back as they were, the
// copies beside them in "backup".
const char* const batchText =
    "@echo off\r\n"
    "copy car????.pcx backup\r\n"
    "ren car????.pcx car????.old\r\n"
    "del car????.old\r\n";

// The same with the standard tools: cp into the folder, mv (one rename each, into the second
// folder, as ren's renames), rm, then the file system put on the disk.
const char* const toolsCommand =
    "cp -- car????.pcx backup/ && mv -- car????.pcx moved/ && rm -- moved/car????.pcx && "
    "sync -f .";

// Runs the batch file in `folder` through the interpreter in a child process of its own,
// its output thrown away. Returns the errorlevel, or -1.
int runBatchProcess(const std::filesystem::path& folder) {
    return runQuietChild(folder, [&folder] {
        dos::BatchSetting setting;
        setting.gameFolder = folder.string();  // the folder is drive C:, the batch starts there
        return dos::interpretBatchFile(setting, "bench.bat") == 0 ? 0 : 1;
    });
}

// Puts the folder back before each run: the files, empty folders for the copies.
void prepare(const CarSet& set, const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder / "backup");
    std::filesystem::remove_all(folder / "moved");
    std::filesystem::create_directory(folder / "backup");
    std::filesystem::create_directory(folder / "moved");
    set.writeMembers(folder);
}

// True when the copies are in "backup" and the files are gone from the folder.
bool copiedAndRemoved(const CarSet& set, const std::filesystem::path& folder) {
    return set.membersIntact(folder / "backup") && set.membersGone(folder) &&
           set.membersGone(folder / "moved");
}

void batchCopyRenDel(benchmark::State& state) {
    const CarSet set{fileCount, fileSize};
    const ScratchFolder folder;
    writeFile(folder / "bench.bat", batchText);
    for (auto _ : state) {
        prepare(set, folder.path());
        const int status = timedCall(state, [&] { return runBatchProcess(folder.path()); });
        if (status != 0 || !copiedAndRemoved(set, folder.path())) {
            state.SkipWithError("the batch's copy, ren and del did not do their work");
            break;
        }
    }
}

void toolsCopyMoveRemove(benchmark::State& state) {
    const CarSet set{fileCount, fileSize};
    const ScratchFolder folder;
    for (auto _ : state) {
        prepare(set, folder.path());
        const int status = timedCall(state, [&] {
            return runProcess(folder.path(), {"sh", "-c", toolsCommand});
        });
        if (status != 0 || !copiedAndRemoved(set, folder.path())) {
            state.SkipWithError("cp, mv and rm did not do their work");
            break;
        }
    }
}

void pairedBatch(benchmark::State& state) {
    const CarSet set{fileCount, fileSize};
    const ScratchFolder mine;
    const ScratchFolder theirs;
    writeFile(mine / "bench.bat", batchText);
    pairedRuns(state,
               {[&] { prepare(set, mine.path()); }, [&] { return runBatchProcess(mine.path()); },
                [&] { return copiedAndRemoved(set, mine.path()); }},
               {[&] { prepare(set, theirs.path()); },
                [&] {
                    return runProcess(theirs.path(), {"sh", "-c", toolsCommand});
                },
                [&] { return copiedAndRemoved(set, theirs.path()); }});
}

void asWholeProcess(benchmark::internal::Benchmark* b) {
    b->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->Unit(
        benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(batchCopyRenDel)->Name("batch/copy ren del")->Apply(asWholeProcess);
BENCHMARK(pairedBatch)->Name("paired/batch copy ren del")->Apply(asWholeProcess);
BENCHMARK(toolsCopyMoveRemove)->Name("batch/cp mv rm && sync -f .")->Apply(asWholeProcess);

}  // namespace bench
