// m-forge under a failing disk and planted links: each command run in-process with a failure
// at every step of its file calls, and run against symbolic links that lead out of the
// car-set folder. Every file is the old one or the new one, never half or missing, no
// temporary file stays, and every failure ends with status 1 and a message that gives the
// system's reason.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "carset_tool/car_set_folder.h"
#include "carset_tool/commands.h"
#include "carset_tool/roster_patch.h"
#include "support/fault_sweep.h"

namespace mforge_testing {
namespace {

namespace fs = std::filesystem;
using testing_support::FaultStep;
using testing_support::FolderSnapshot;
using testing_support::snapshotFolder;

const std::vector<Member> members = {
    {"a.bin", "hello"},
    {"EMPTY.BIN", ""},
    {"c.3do", std::string(20000, 'c')},  // more than one copy block
};

struct InProcessRun {
    int status = -1;
    std::string output;
};

// Runs m-forge in this process, its standard output captured.
InProcessRun runInProcess(const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    InProcessRun run;
    run.status = mforge::runMForge(args);
    run.output = testing::internal::GetCapturedStdout();
    return run;
}

// The reason the fault seam's failures give.
constexpr const char* injectedReason = "(Input/output error)";

class MForgeFaults : public CarSetFolder {
protected:
    // Runs `command` (giving its exit status and output) from the folder as it is: once
    // without failure (giving `after`), then once with each of its file calls of `kinds`
    // failing. Each file must then be old or new; a run that did it all must have succeeded,
    // and `check` judges the others. With `reasonShown`, a run that did not do it all must
    // have printed the system's reason.
    void sweep(const std::function<InProcessRun()>& command,
               const std::function<void(const FaultStep&, const FolderSnapshot&, int)>& check,
               const std::vector<platform::FileCall>& kinds = testing_support::everyFileCall(),
               bool reasonShown = true) {
        const FolderSnapshot before = snapshotFolder(folder.path());
        ASSERT_EQ(command().status, 0);
        after = snapshotFolder(folder.path());
        ASSERT_NE(after, before);
        const auto steps = testing_support::faultSteps(
            [&] {
                testing_support::restoreSnapshot(folder.path(), before);
                command();
            },
            kinds);
        ASSERT_FALSE(steps.empty());
        RecordProperty("faults_injected", static_cast<int>(steps.size()));
        for (const FaultStep& step : steps) {
            SCOPED_TRACE(testing_support::describe(step));
            testing_support::restoreSnapshot(folder.path(), before);
            InProcessRun run;
            ASSERT_TRUE(testing_support::runWithFault(step, [&] { run = command(); }));
            const FolderSnapshot now = snapshotFolder(folder.path());
            EXPECT_EQ(testing_support::filesNeitherOldNorNew(before, after, now), "");
            if (now == after && step.kind == platform::FileCall::FolderSync) {
                // Unpack's renames are done when the folder cannot be put on the disk: its
                // names may not survive a power cut, which is a failure.
                EXPECT_EQ(run.status, 1);
            } else if (now == after) {
                EXPECT_EQ(run.status, 0) << "a run that did it all succeeded";
            } else {
                check(step, now, run.status);
            }
            if (reasonShown && run.status != 0) {
                EXPECT_NE(run.output.find(injectedReason), std::string::npos) << run.output;
            }
        }
    }
    FolderSnapshot after;
};

TEST_F(MForgeFaults, PackFailingAtAnyStepKeepsTheOldArchiveAndTheMembers) {
    writeMembers(members);
    write("x.pck", listOf("x.dat", members));
    write("x.dat", archiveOf({{"old.bin", "the old archive's only member"}}));
    sweep(
        [] {
            return runInProcess({"x.pck", "-p"});
        },
        [&](const FaultStep& step, const FolderSnapshot& now, int status) {
            if (now.at("x.dat") == after.at("x.dat")) {
                // The archive is complete; a member that cannot be deleted (its removal or the
                // question before it failing) is passed over.
                EXPECT_TRUE(step.kind == platform::FileCall::Remove ||
                            step.kind == platform::FileCall::Stat);
                EXPECT_EQ(status, 0);
                return;
            }
            EXPECT_EQ(status, 1);
            EXPECT_EQ(now.at("x.dat").bytes,
                      archiveOf({{"old.bin", "the old archive's only member"}}));
            for (const Member& member : members) {
                EXPECT_EQ(now.count(member.name), 1u) << member.name << " deleted";
            }
        });
}

TEST_F(MForgeFaults, UnpackFailingAtAnyStepLeavesEachFileOldOrNew) {
    write("x.dat", archiveOf(members));
    write("a.bin", "an older a.bin");
    write("x.pck", "an older list");
    sweep(
        [] {
            return runInProcess({"x.dat", "-u"});
        },
        [&](const FaultStep&, const FolderSnapshot& now, int status) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(now.at("x.pck").bytes, "an older list") << "a list of what failed";
        });
}

TEST_F(MForgeFaults, RosterPatchFailingAtAnyStepLeavesTheRoster) {
    std::string roster;
    for (int i = 1; i <= 12; ++i) {
        roster += "line " + std::to_string(i) + "\r\n";
    }
    write("drivers2.txt", roster);
    write("m-forge.ini", "the player's line\r\n");
    sweep(
        [] {
            testing::internal::CaptureStdout();
            const bool patched = mforge::patchRosterLine();
            return InProcessRun{patched ? 0 : 1, testing::internal::GetCapturedStdout()};
        },
        [&](const FaultStep&, const FolderSnapshot& now, int status) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(now.at("drivers2.txt").bytes, roster);
            EXPECT_FALSE(now.at("drivers2.txt").readOnly);
        });
}

// Standard output that cannot be written (a full disk) is where m-forge reports its result:
// the run ends with status 1 and says so on standard error.
TEST_F(CarSetFolder, AnUnwritableStandardOutputEndsWithStatusOne) {
    write("x.dat", archiveOf({{"a.bin", "member"}}));
    struct Case {
        const char* output;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"/dev/null", 0, ""},
        {"/dev/full", 1, "m-forge: can't write to standard output (No space left on device)\n"},
    };
    for (const Case& c : cases) {
        const std::string command =
            std::string(MFORGE_PROGRAM) + " x.dat >" + c.output + " 2>error.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.output;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.output;
        EXPECT_EQ(read("error.txt"), c.error) << c.output;
    }
}

// A symbolic link in the car-set folder that leads outside it is replaced as a name, never
// written through: the file outside keeps its bytes.
class LinkTest : public CarSetFolder {
protected:
    void SetUp() override {
        fs::create_directory(folder / "car");
        write("outside", "outside the car set");
        fs::current_path(folder / "car");
    }
    void TearDown() override { fs::current_path(folder.path()); }
    void plantLink(const std::string& name) { fs::create_symlink(folder / "outside", name); }
    void expectOutsideKept() const {
        EXPECT_EQ(read("outside"), "outside the car set");
        EXPECT_FALSE(testing_support::isReadOnly(folder / "outside"));
    }
};

TEST_F(LinkTest, UnpackReplacesALinkedMemberAndList) {
    write("car/x.dat", archiveOf({{"a.bin", "member"}}));
    plantLink("a.bin");
    plantLink("x.pck");
    EXPECT_EQ(runTool({"x.dat", "-u"}).status, 0);
    expectOutsideKept();
    EXPECT_FALSE(fs::is_symlink("a.bin"));
    EXPECT_EQ(read("car/a.bin"), "member");
    EXPECT_EQ(read("car/x.pck"), "x.dat\r\n1\r\na.bin\r\n");
}

TEST_F(LinkTest, PackReplacesALinkedArchive) {
    write("car/a.bin", "member");
    write("car/x.pck", "x.dat\r\n1\r\na.bin\r\n");
    plantLink("x.dat");
    EXPECT_EQ(runTool({"x.pck", "-p"}).status, 0);
    expectOutsideKept();
    EXPECT_EQ(read("car/x.dat"), archiveOf({{"a.bin", "member"}}));
}

TEST_F(LinkTest, TheRosterPatchWritesNeitherThroughALinkedRosterNorThroughDrivers2000) {
    write("car/m-forge.ini", "the player's line\r\n");
    plantLink("drivers2.000");
    plantLink("drivers2.txt");
    write("car/x.dat", "");
    EXPECT_EQ(runTool({"x.dat", "-0"}, "y").status, 0);
    expectOutsideKept();
    EXPECT_FALSE(fs::is_symlink("drivers2.txt"));
    EXPECT_EQ(read("car/drivers2.txt"), "outside the car set");  // one line, no line end
    EXPECT_TRUE(testing_support::isReadOnly(folder / "car/drivers2.txt"));
}

}  // namespace
}  // namespace mforge_testing
