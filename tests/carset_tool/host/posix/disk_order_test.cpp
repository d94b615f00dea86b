// The order in which an unpack puts its files on the disk, as the kernel sees it (strace):
// every member's data is on the disk before the first member takes the name of an older file,
// the folder once after the last rename, the list last; a folder of new names waits for no
// disk. Skipped where strace is missing or may not trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "carset_tool/car_set_folder.h"

namespace mforge_testing {
namespace {

// The disk calls of one run, in order: "sync" (syncfs), "fsync", "rename <target>",
// "remove <name>".
std::vector<std::string> diskCalls(const std::string& traceFile) {
    std::vector<std::string> calls;
    std::ifstream trace(traceFile);
    for (std::string line; std::getline(trace, line);) {
        if (line.rfind("syncfs(", 0) == 0) {
            calls.push_back("sync");
        } else if (line.rfind("fsync(", 0) == 0 || line.rfind("fdatasync(", 0) == 0) {
            calls.push_back("fsync");
        } else if (line.rfind("unlink", 0) == 0) {
            const std::size_t end = line.rfind('"');
            const std::size_t start = line.rfind('"', end - 1);
            calls.push_back("remove " + line.substr(start + 1, end - start - 1));
        } else if (line.rfind("rename", 0) == 0) {
            // renameat(3, ".a.bin.123-0.new", 3, "a.bin") = 0: the last quoted name
            const std::size_t end = line.rfind('"');
            const std::size_t start = line.rfind('"', end - 1);
            calls.push_back("rename " + line.substr(start + 1, end - start - 1));
        }
    }
    return calls;
}

bool straceWorks() {
    return std::system("strace -o /dev/null true >/dev/null 2>&1") == 0;
}

class DiskOrderTest : public CarSetFolder {
protected:
    // Runs m-forge with the arguments under strace; its disk calls. LeakSanitizer cannot work
    // under a tracer: a sanitizer build runs without it here.
    std::vector<std::string> tracedRun(const std::string& args) {
        const std::string traceFile = (folder / "trace.txt").string();
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -qq -o " + traceFile +
                                    " -e trace=fsync,fdatasync,syncfs,rename,renameat," +
                                    "renameat2,unlink,unlinkat '" + MFORGE_PROGRAM + "' " + args +
                                    " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::vector<std::string> calls = diskCalls(traceFile);
        std::filesystem::remove(traceFile);
        return calls;
    }
};

const std::vector<Member> members = {
    {"a.bin", "new a"},
    {"b.bin", "new b"},
    {"c.bin", "new c"},
};

TEST_F(DiskOrderTest, UnpackOverOlderFilesSyncsOnceBeforeTheRenamesAndTheFolderOnceAfter) {
    if (!straceWorks()) {
        GTEST_SKIP() << "strace is missing or may not trace here";
    }
    write("x.dat", archiveOf(members));
    for (const Member& member : members) {
        write(member.name, "old");
    }
    write("x.pck", "an older list");
    EXPECT_EQ(tracedRun("x.dat -u"),
              (std::vector<std::string>{"sync", "rename a.bin", "rename b.bin", "rename c.bin",
                                        "rename x.pck", "fsync"}));
    for (const Member& member : members) {
        EXPECT_EQ(read(member.name), member.data);
    }
}

TEST_F(DiskOrderTest, UnpackOfNewNamesWaitsForNoDisk) {
    if (!straceWorks()) {
        GTEST_SKIP() << "strace is missing or may not trace here";
    }
    write("x.dat", archiveOf(members));
    EXPECT_EQ(tracedRun("x.dat -u"), (std::vector<std::string>{"rename a.bin", "rename b.bin",
                                                               "rename c.bin", "rename x.pck"}));
    EXPECT_EQ(read("x.pck"), listOf("x.dat", members));
}

TEST_F(DiskOrderTest, PackPutsTheArchiveOnTheDiskBeforeItDeletesAMember) {
    if (!straceWorks()) {
        GTEST_SKIP() << "strace is missing or may not trace here";
    }
    writeMembers(members);
    write("x.pck", listOf("x.dat", members));
    EXPECT_EQ(tracedRun("x.pck -p"),
              (std::vector<std::string>{"fsync", "rename x.dat", "fsync", "remove a.bin",
                                        "remove b.bin", "remove c.bin"}));
    EXPECT_EQ(read("x.dat"), archiveOf(members));
}

}  // namespace
}  // namespace mforge_testing
