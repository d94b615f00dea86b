// m-forge's pack and unpack of a whole car set, each run as a process, next to the standard
// tools doing the same work on the same files in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_files.h"

namespace bench {
namespace {

constexpr std::size_t memberSize = 52'428;
constexpr std::size_t fullCarSet = 2'000;
const std::string mforge = MFORGE_PATH;

// Runs a program in `folder` and records its wall time as the iteration's time.
int timedRun(benchmark::State& state, const std::filesystem::path& folder,
             const std::vector<std::string>& argv) {
    return timedCall(state, [&] { return runProcess(folder, argv); });
}

// Every member in list order, for the shell's glob (the names sort as the list does).
const char* const memberGlob = "car????.pcx";

void mforgePack(benchmark::State& state) {
    const CarSet set{fullCarSet, memberSize};
    const ScratchFolder folder;
    const std::string expected = set.archiveBytes();
    for (auto _ : state) {
        set.writeMembers(folder.path());
        writeFile(folder / "wvydh78.pck", set.listText("wvydh78.dat"));
        const int status = timedRun(state, folder.path(), {mforge, "wvydh78.pck", "-p"});
        if (status != 0 || readFile(folder / "wvydh78.dat") != expected ||
            !set.membersGone(folder.path())) {
            state.SkipWithError("the archive differs from the members or members are left");
            break;
        }
    }
}

// cat of the members into one file, then rm of the members; with `flushed`, the file is put
// on the disk (sync) before the members are removed, as m-forge does.
void catAndRemoveMembers(benchmark::State& state, bool flushed) {
    const CarSet set{fullCarSet, memberSize};
    const ScratchFolder folder;
    const std::string command = std::string("cat -- ") + memberGlob + " > wvydh78.all && " +
                                (flushed ? "sync wvydh78.all && " : "") + "rm -- " + memberGlob;
    for (auto _ : state) {
        set.writeMembers(folder.path());
        const int status = timedRun(state, folder.path(), {"sh", "-c", command});
        const std::uintmax_t size = std::filesystem::file_size(folder / "wvydh78.all");
        if (status != 0 || size != fullCarSet * memberSize || !set.membersGone(folder.path())) {
            state.SkipWithError("cat and rm did not do their work");
            break;
        }
    }
}

void catAndRemove(benchmark::State& state) {
    catAndRemoveMembers(state, false);
}

void catSyncAndRemove(benchmark::State& state) {
    catAndRemoveMembers(state, true);
}

void tarCreateAndRemove(benchmark::State& state) {
    const CarSet set{fullCarSet, memberSize};
    const ScratchFolder folder;
    const std::string command = std::string("tar cf wvydh78.tar --remove-files -- ") + memberGlob;
    for (auto _ : state) {
        set.writeMembers(folder.path());
        const int status = timedRun(state, folder.path(), {"sh", "-c", command});
        const std::uintmax_t size = std::filesystem::file_size(folder / "wvydh78.tar");
        if (status != 0 || size < fullCarSet * memberSize || !set.membersGone(folder.path())) {
            state.SkipWithError("tar did not do its work");
            break;
        }
    }
}

// Checks what an unpack left: every member with its bytes and the list.
bool unpacked(const CarSet& set, const std::filesystem::path& folder) {
    return readFile(folder / "wvydh78.pck") == set.listText("wvydh78.dat") &&
           set.membersIntact(folder);
}

// m-forge -u into a folder without the members (range 0: how many members).
void mforgeUnpack(benchmark::State& state) {
    const CarSet set{static_cast<std::size_t>(state.range(0)), memberSize};
    const ScratchFolder folder;
    writeFile(folder / "wvydh78.dat", set.archiveBytes());
    for (auto _ : state) {
        set.removeMembers(folder.path());
        std::filesystem::remove(folder / "wvydh78.pck");
        const int status = timedRun(state, folder.path(), {mforge, "wvydh78.dat", "-u"});
        if (status != 0 || !unpacked(set, folder.path())) {
            state.SkipWithError("the members or the list differ from the archive");
            break;
        }
    }
}

// m-forge -u over the members and list of the same archive, as every race's update does.
// Each member replaces an older file, so its bytes must be on the disk before its name.
void mforgeUnpackOverExisting(benchmark::State& state) {
    const CarSet set{fullCarSet, memberSize};
    const ScratchFolder folder;
    writeFile(folder / "wvydh78.dat", set.archiveBytes());
    set.writeMembers(folder.path());
    writeFile(folder / "wvydh78.pck", set.listText("wvydh78.dat"));
    settle(folder.path());
    for (auto _ : state) {
        const int status = timedRun(state, folder.path(), {mforge, "wvydh78.dat", "-u"});
        if (status != 0 || !unpacked(set, folder.path())) {
            state.SkipWithError("the members or the list differ from the archive");
            break;
        }
    }
}

// A tar archive of the car set's members in `folder` (the members are removed).
bool makeTar(const CarSet& set, const std::filesystem::path& folder) {
    set.writeMembers(folder);
    const std::string create = std::string("tar cf wvydh78.tar --remove-files -- ") + memberGlob;
    return runProcess(folder, {"sh", "-c", create}) == 0;
}

// tar xf into a folder without the members (range 0: how many members).
void tarExtract(benchmark::State& state) {
    const CarSet set{static_cast<std::size_t>(state.range(0)), memberSize};
    const ScratchFolder folder;
    if (!makeTar(set, folder.path())) {
        state.SkipWithError("tar cannot make the archive to extract");
        return;
    }
    for (auto _ : state) {
        set.removeMembers(folder.path());
        const int status = timedRun(state, folder.path(), {"tar", "xf", "wvydh78.tar"});
        if (status != 0 || !set.membersIntact(folder.path())) {
            state.SkipWithError("tar xf did not give the members back");
            break;
        }
    }
}

// tar xf over the same members, then sync -f . to put them on the disk (syncfs).
void tarExtractOverExistingAndSync(benchmark::State& state) {
    const CarSet set{fullCarSet, memberSize};
    const ScratchFolder folder;
    if (!makeTar(set, folder.path())) {
        state.SkipWithError("tar cannot make the archive to extract");
        return;
    }
    set.writeMembers(folder.path());
    settle(folder.path());
    for (auto _ : state) {
        const int status =
            timedRun(state, folder.path(), {"sh", "-c", "tar xf wvydh78.tar && sync -f ."});
        if (status != 0 || !set.membersIntact(folder.path())) {
            state.SkipWithError("tar xf did not give the members back");
            break;
        }
    }
}

// The paired comparisons: m-forge and the standard tool, each in a scratch folder of its own.

void pairedUnpackOverExisting(benchmark::State& state) {
    const CarSet set{fullCarSet, memberSize};
    const ScratchFolder mine;
    const ScratchFolder theirs;
    writeFile(mine / "wvydh78.dat", set.archiveBytes());
    set.writeMembers(mine.path());
    writeFile(mine / "wvydh78.pck", set.listText("wvydh78.dat"));
    if (!makeTar(set, theirs.path())) {
        state.SkipWithError("tar cannot make the archive to extract");
        return;
    }
    set.writeMembers(theirs.path());
    settle(mine.path());
    pairedRuns(
        state,
        {[] {},
         [&] {
             return runProcess(mine.path(), {mforge, "wvydh78.dat", "-u"});
         },
         [&] { return unpacked(set, mine.path()); }},
        {[] {},
         [&] {
             return runProcess(theirs.path(), {"sh", "-c", "tar xf wvydh78.tar && sync -f ."});
         },
         [&] { return set.membersIntact(theirs.path()); }});
}

// Into an empty folder (range 0: how many members).
void pairedUnpack(benchmark::State& state) {
    const CarSet set{static_cast<std::size_t>(state.range(0)), memberSize};
    const ScratchFolder mine;
    const ScratchFolder theirs;
    writeFile(mine / "wvydh78.dat", set.archiveBytes());
    if (!makeTar(set, theirs.path())) {
        state.SkipWithError("tar cannot make the archive to extract");
        return;
    }
    pairedRuns(state,
               {[&] {
                    set.removeMembers(mine.path());
                    std::filesystem::remove(mine / "wvydh78.pck");
                },
                [&] {
                    return runProcess(mine.path(), {mforge, "wvydh78.dat", "-u"});
                },
                [&] { return unpacked(set, mine.path()); }},
               {[&] { set.removeMembers(theirs.path()); },
                [&] {
                    return runProcess(theirs.path(), {"tar", "xf", "wvydh78.tar"});
                },
                [&] { return set.membersIntact(theirs.path()); }});
}

void pairedPack(benchmark::State& state) {
    const CarSet set{fullCarSet, memberSize};
    const ScratchFolder mine;
    const ScratchFolder theirs;
    const std::string expected = set.archiveBytes();
    const std::string command = std::string("cat -- ") + memberGlob +
                                " > wvydh78.all && sync wvydh78.all && rm -- " + memberGlob;
    pairedRuns(
        state,
        {[&] {
             set.writeMembers(mine.path());
             writeFile(mine / "wvydh78.pck", set.listText("wvydh78.dat"));
         },
         [&] {
             return runProcess(mine.path(), {mforge, "wvydh78.pck", "-p"});
         },
         [&] {
             return readFile(mine / "wvydh78.dat") == expected && set.membersGone(mine.path());
         }},
        {[&] { set.writeMembers(theirs.path()); },
         [&] {
             return runProcess(theirs.path(), {"sh", "-c", command});
         },
         [&] {
             return std::filesystem::file_size(theirs / "wvydh78.all") == fullCarSet * memberSize &&
                    set.membersGone(theirs.path());
         }});
}

// One process run per repetition, five repetitions, medians compared.
void asWholeProcess(benchmark::internal::Benchmark* b) {
    b->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->Unit(
        benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(mforgePack)->Name("pack/m-forge")->Apply(asWholeProcess);
BENCHMARK(catAndRemove)->Name("pack/cat+rm")->Apply(asWholeProcess);
BENCHMARK(catSyncAndRemove)->Name("pack/cat+sync+rm")->Apply(asWholeProcess);
BENCHMARK(tarCreateAndRemove)->Name("pack/tar cf --remove-files")->Apply(asWholeProcess);
BENCHMARK(mforgeUnpack)
    ->Name("unpack/m-forge")
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Apply(asWholeProcess);
BENCHMARK(tarExtract)->Name("unpack/tar xf")->Arg(500)->Arg(2000)->Apply(asWholeProcess);
BENCHMARK(mforgeUnpackOverExisting)->Name("unpack over existing/m-forge")->Apply(asWholeProcess);
BENCHMARK(pairedPack)->Name("paired/pack")->Apply(asWholeProcess);
BENCHMARK(pairedUnpack)->Name("paired/unpack")->Arg(500)->Arg(2000)->Apply(asWholeProcess);
BENCHMARK(pairedUnpackOverExisting)->Name("paired/unpack over existing")->Apply(asWholeProcess);
BENCHMARK(tarExtractOverExistingAndSync)
    ->Name("unpack over existing/tar xf && sync -f .")
    ->Apply(asWholeProcess);

}  // namespace bench
