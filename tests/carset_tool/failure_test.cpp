// m-forge under a failing disk: each command run in-process with a failure at every step of
// its file calls. Every file is the old one or the new one, never half or missing, no
// temporary file stays, and every failure ends with status 1 and a message that gives the
// system's reason.
#include <gtest/gtest.h>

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
                // question before it failing) is told with its reason and the run fails.
                EXPECT_TRUE(step.kind == platform::FileCall::Remove ||
                            step.kind == platform::FileCall::Stat);
                EXPECT_EQ(status, 1);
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

}  // namespace
}  // namespace mforge_testing
