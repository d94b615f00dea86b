// A change of several files as one transaction: its steps, what it refuses before writing
// anything, a failure at each file call, and what recovery follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fault_seam.h"
#include "store/transaction.h"
#include "store/transaction_fixture.h"
#include "support/fault_sweep.h"
#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;
using store_tests::ChangeFolders;
using store_tests::differences;

namespace {

TEST(Transaction, CommitMakesEveryStepAndLeavesNothingBehind) {
    ChangeFolders folders;
    const store::CommitResult result = folders.commitChange();
    EXPECT_TRUE(result.ok()) << result.status.reason() << " " << result.failedPath;
    EXPECT_TRUE(result.committed);
    // The comparison covers every path below the scratch folder, so a temporary file or a record
    // left behind would show up as "not expected".
    EXPECT_EQ(differences(folders.after(), folders.tree()), "");
    EXPECT_EQ(folders.recoverChange().outcome, store::Recovery::Outcome::Nothing);
}

// Whatever would stop the change after its commit point stops it before anything is written.
TEST(Transaction, RefusesBeforeWritingAnything) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each one gets the folders it is to spoil as its argument.
        void (*spoil)(const ChangeFolders&);
        const char* failedName;
    };
    const std::vector<Case> cases = {
        {"a read-only file to replace",
         [](const ChangeFolders& f) { testing_support::makeReadOnly(f.season() / "korvant.ini"); },
         "korvant.ini"},
        {"a read-only file to remove",
         [](const ChangeFolders& f) { testing_support::makeReadOnly(f.season() / "03stand.stn"); },
         "03stand.stn"},
        {"a moved file missing",
         [](const ChangeFolders& f) { fs::remove(f.season() / "01race.stn"); }, "01race.stn"},
        {"the moved file's place taken",
         [](const ChangeFolders& f) {
             testing_support::writeFile(f.season() / "seasons/2026/01race.stn", "other");
         },
         "01race.stn"},
        {"an unfinished earlier change",
         [](const ChangeFolders& f) {
             testing_support::writeFile(f.season() / store::committedRecordName, "x");
         },
         store::committedRecordName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeFolders folders;
        c.spoil(folders);
        // Taken after the spoiling and before the commit, so that the last check of the loop
        // catches whatever the refused change wrote, removed or left behind.
        const store_tests::Tree spoiled = folders.tree();
        const store::CommitResult result = folders.commitChange();
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.committed);
        EXPECT_EQ(fs::path(result.failedPath).filename().string(), c.failedName);
        EXPECT_EQ(differences(spoiled, folders.tree()), "");
    }
}

// One failed call anywhere: the change is made wholly or not at all, once recovery has run,
// and commit() says which.
TEST(Transaction, FailureAtEveryCallLeavesTheFilesBeforeOrAfter) {
    ChangeFolders folders;
    const auto run = [&] { (void)folders.commitChange(); };
    const std::vector<testing_support::FaultStep> steps = testing_support::faultSteps([&] {
        folders.reset();
        run();
    });
    // Guards against a sweep that finds hardly any calls to fail and so would pass without testing
    // much.
    ASSERT_GT(steps.size(), 30u);
    for (const testing_support::FaultStep& step : steps) {
        SCOPED_TRACE(testing_support::describe(step));
        folders.reset();
        store::CommitResult result;
        {
            // The failure is confined to this block, so that recovery afterwards runs with working
            // file calls, as at a later start.
            const platform::FaultInjection fault(step.kind, step.failAt);
            result = folders.commitChange();
        }
        const store::Recovery recovery = folders.recoverChange();
        EXPECT_NE(recovery.outcome, store::Recovery::Outcome::Failed) << recovery.sentence;
        const store_tests::Tree now = folders.tree();
        if (result.committed) {
            EXPECT_EQ(differences(folders.after(), now), "");
        } else {
            EXPECT_FALSE(result.ok());
            EXPECT_EQ(differences(folders.before(), now), "");
        }
        // Recovery has work in just one case: the change was committed but did not finish. A
        // change that succeeded, or that failed before its commit point, must already have cleaned
        // up after itself, so recovery finds nothing.
        EXPECT_EQ(result.ok() || !result.committed,
                  recovery.outcome == store::Recovery::Outcome::Nothing)
            << "a change left committed but unfinished is finished by recovery";
    }
}

// A failure after the commit point leaves the record; the next start finishes the change
// and says so.
TEST(Transaction, RecoveryCompletesACommittedChangeAndSaysSo) {
    ChangeFolders folders;
    long renames = 0;
    {
        // The 0 makes this injection fail no call, as the successful commit below confirms; it
        // serves only to count the renames of an undisturbed run.
        const platform::FaultInjection counting(platform::FileCall::Open, 0);
        ASSERT_TRUE(folders.commitChange().ok());
        renames = counting.count(platform::FileCall::Rename);
    }
    // The last renames put the four new contents and the moved file in place; the one before
    // them is the commit point.
    folders.reset();
    store::CommitResult result;
    {
        // Four writes and one move make five renames after the commit point, numbered renames - 4
        // to renames. Were there 6 in all, the first would commit and the second would fail here,
        // leaving the change committed with none of its files in place.
        const platform::FaultInjection fault(platform::FileCall::Rename, renames - 4);
        result = folders.commitChange();
    }
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.committed);
    EXPECT_TRUE(fs::exists(folders.season() / store::committedRecordName));
    const store::Recovery recovery = folders.recoverChange();
    EXPECT_EQ(recovery.outcome, store::Recovery::Outcome::Completed);
    EXPECT_EQ(recovery.sentence,
              "The scoring of race 3 was interrupted after it took effect; it has now been "
              "completed.");
    EXPECT_EQ(differences(folders.after(), folders.tree()), "");
}

TEST(Transaction, RecoveryRefusesARecordThatNamesFilesElsewhere) {
    ChangeFolders folders;
    const std::string s = folders.season().string();
    const std::string g = folders.game().string();
    const std::string other = (folders.game() / "gameopts.cfg").string();
    struct Case {
        const char* what;
        std::string step;
    };
    // Each step breaks one rule for what a record may ask: absolute paths inside an allowed
    // folder, with no way up, a temporary named after its target and beside it, and a known kind
    // of step.
    const std::vector<Case> cases = {
        {"a file of a folder not allowed", "remove\t" + other},
        {"a relative path", "remove\tkorvant.pts"},
        {"a way up", "remove\t" + s + "/../game/gameopts.cfg"},
        {"a temporary of another name", "write\t" + s + "/korvant.pts\t" + s + "/korvant.ini"},
        {"a temporary in another folder",
         "write\t" + s + "/korvant.pts\t" + g + "/.korvant.pts.1-1000.new"},
        {"an unknown step", "erase\t" + s + "/korvant.pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folders.reset();
        // The rest of the record is well formed, with its heading, label and closing line, so that
        // the step alone can be the reason for the refusal.
        const std::string text = "korvant change 1\nlabel\tx\n" + c.step + "\nend\n";
        testing_support::writeFile(folders.season() / store::committedRecordName, text);
        const store_tests::Tree planted = folders.tree();
        // Only the season folder is allowed here, unlike in recoverChange(), which also names the
        // game folder. That is what puts gameopts.cfg out of bounds in the first case.
        const store::Recovery recovery = store::recover(s);
        EXPECT_EQ(recovery.outcome, store::Recovery::Outcome::Refused);
        EXPECT_NE(recovery.sentence.find(store::committedRecordName), std::string::npos);
        EXPECT_EQ(differences(planted, folders.tree()), "");
    }
    // A record cut short is no record to follow either.
    folders.reset();
    // The step itself would be acceptable, as it names a file of the season folder by its full
    // path. Only the closing "end" line is lacking, and that must be enough to keep korvant.pts
    // from being removed.
    testing_support::writeFile(folders.season() / store::committedRecordName,
                               "korvant change 1\nlabel\tx\nremove\t" + s + "/korvant.pts\n");
    EXPECT_EQ(store::recover(s).outcome, store::Recovery::Outcome::Refused);
    EXPECT_TRUE(fs::exists(folders.season() / "korvant.pts"));
}

TEST(Transaction, LeftoverNamesAreOnlyTheWritersOwn) {
    // A leftover has a leading dot, a name, a dot, two numbers joined by a dash, and then .new or
    // .old. So "..1-0.new" fails for its empty name and ".korvant.pts.12-.new" for its lacking
    // second number, while a temporary made from another temporary's name still counts.
    const std::vector<std::pair<const char*, bool>> cases = {
        {".korvant.pts.1234-0.new", true}, {".korvant.pts.1234-1003.new", true},
        {".korvant.pts.99-0.old", true},   {"..korvant.pts.1-1000.new.1-0.new", true},
        {"korvant.pts.1234-0.new", false},  // no leading dot: a player's name
        {".korvant.pts.new", false},       {".korvant.pts.12-.new", false},
        {".korvant.pts.-3.new", false},    {"..1-0.new", false},
        {".notes.1-0.txt", false},         {".korvant-change", false},
    };
    testing_support::ScratchFolder folder("leftovers");
    for (const auto& [name, leftover] : cases) {
        EXPECT_EQ(store::isLeftoverName(name), leftover) << name;
        testing_support::writeFile(folder / name, "x");
    }
    // A leftover can be read-only, and the removal has to get rid of it all the same.
    testing_support::makeReadOnly(folder / ".korvant.pts.99-0.old");
    store::removeLeftovers(folder.path().string());
    for (const auto& [name, leftover] : cases) {
        // Checks both directions: leftovers must be gone, and files with merely similar names must
        // still be there.
        EXPECT_EQ(fs::exists(folder / name), !leftover) << name;
    }
}

}  // namespace
