/*
 * Checks the variation of driver ratings at two levels. The plain tests pin the arithmetic, the
 * fixed-column line rewriting, the random draws and the backup name with literal numbers; the
 * fixture tests then run the whole change on a car set folder and use the same functions to work
 * out the expected roster. Varying and restoring both fill a game change first and commit it last,
 * and a commit that fails ends in a message box. The fault tests repeat each operation from one
 * snapshot, with one failure injected per run.
 */
#include "simulator/strength.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "sim_fixture.h"
#include "simulator/game_changes.h"
#include "support/fault_sweep.h"

namespace fs = std::filesystem;
using testing_support::isReadOnly;
using testing_support::readFile;
using testing_support::writeFile;

namespace simulator_test {
namespace {

struct RatingCase {
    int value;
    int percentage;
    int raised;   // ratings 1 to 4, 7 and 8
    int lowered;  // ratings 5 and 6
};

void PrintTo(const RatingCase& c, std::ostream* out) {
    *out << c.value << " at " << c.percentage << "%";
}

class VaryRating : public ::testing::TestWithParam<RatingCase> {};

TEST_P(VaryRating, RaisesOrLowersByTheTruncatedPercentage) {
    const RatingCase& c = GetParam();
    for (std::size_t index = 0; index < 8; ++index) {
        // Indexes count from 0, so 4 and 5 are ratings 5 and 6, where the percentage works the
        // other way round: 100 at 4% gives 96 there and 104 elsewhere.
        const bool lowered = index == 4 || index == 5;
        EXPECT_EQ(simulator::varyRating(c.value, index, c.percentage),
                  lowered ? c.lowered : c.raised)
            << "rating " << index + 1;
    }
}

// The change is truncated before it is applied: 3% of 87 is 2.61, so 87 at -3% becomes 85 or 89,
// and 5% of 19 is 0.95, which changes nothing. Results stop at 999, the most three characters
// hold: 999 + 49 stays 999, while 999 - 49 gives 950.
INSTANTIATE_TEST_SUITE_P(Table, VaryRating,
                         ::testing::Values(RatingCase{100, 4, 104, 96}, RatingCase{87, -3, 85, 89},
                                           RatingCase{19, 5, 19, 19}, RatingCase{19, -5, 19, 19},
                                           RatingCase{999, 5, 999, 950},
                                           RatingCase{999, -5, 950, 999}, RatingCase{7, 5, 7, 7},
                                           RatingCase{0, 5, 0, 0}, RatingCase{500, 0, 500, 500}),
                         [](const ::testing::TestParamInfo<RatingCase>& info) {
                             // A test name cannot hold a minus or percent sign, so both are
                             // spelled out: 87 at -3% becomes 87_Minus3Percent. The sign also
                             // keeps the two cases of 19 apart, as names must be unique.
                             const RatingCase& c = info.param;
                             return std::to_string(c.value) +
                                    (c.percentage < 0 ? "_Minus" : "_Plus") +
                                    std::to_string(std::abs(c.percentage)) + "Percent";
                         });

TEST(VaryRatingLine, RewritesOnlyTheRatingFields) {
    std::string line = driverLine(12, {100, 87, 5, 999, 100, 87, 19, 250}, "Ann_Player") + "\n";
    const std::string before = line;
    simulator::varyRatingLine(line, 4);
    std::string expected = before;
    // The eight ratings start at offset 16 and take four characters each, a right-aligned number
    // of three and a space, hence 32. At 4%, 87 moves by 3 (3.48 truncated): up to 90 as rating 2,
    // down to 84 as rating 6.
    expected.replace(16, 32, "104  90   5 999  96  84  19 260 ");
    EXPECT_EQ(line, expected);
}

TEST(VaryRatingLine, ShortLinesAreNeverWrittenPastTheirEnd) {
    struct Case {
        std::string line;
        std::string varied;
    };
    const std::string head(16, '.');
    // A field is rewritten only when all three of its characters come before the line end. In the
    // fifth case "40" has two, so it stays while 300 becomes 315; in the sixth, 500 and 600 are
    // ratings 5 and 6 and go down.
    const std::vector<Case> cases = {
        {"\n", "\n"},
        {"", ""},
        {head + "100\n", head + "105\n"},
        {head + "10", head + "10"},  // a field cut by the end stays
        {head + "100 200 300 40\n", head + "105 210 315 40\n"},
        {head + "100 200 300 400 500 600\n", head + "105 210 315 420 475 570\n"},
        {head + "100 200 300", head + "105 210 315"},  // last line without a line end
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        simulator::varyRatingLine(line, 5);
        EXPECT_EQ(line, c.varied) << '"' << c.line << '"';
    }
}

TEST(VaryRatingLine, BlankFieldIsReadWithinItsThreeCharacters) {
    // The first field is three blanks, followed by its separator and 200. Blanks count as 0,
    // written back as "  0"; a number reader that skips blanks freely would run on and take 200
    // for the first field.
    std::string line = std::string(16, ' ') + "    200\n";
    simulator::varyRatingLine(line, 5);
    EXPECT_EQ(line, std::string(16, ' ') + "  0 210\n");
}

TEST(RatingRandom, FollowsTheClassicRandRecurrence) {
    // From seed 1 the first step is 1 * 1103515245 + 12345 = 1103527590, and dividing by 65536
    // gives 16838.
    simulator::RatingRandom random(1);
    EXPECT_EQ(random.next(), 16838);
    EXPECT_EQ(random.next(), 5758);
    EXPECT_EQ(random.next(), 10113);
}

TEST(PercentageFromDraw, SpansMinusFiveToFive) {
    // Draws from 0 to 32767 are shared among eleven percentages, about 2979 draws each. The values
    // fit draw * 11 / 32768 - 5 in whole numbers: 2978 * 11 = 32758 gives 0 and so -5, while 2979
    // * 11 = 32769 gives 1 and so -4.
    EXPECT_EQ(simulator::percentageFromDraw(0), -5);
    EXPECT_EQ(simulator::percentageFromDraw(2978), -5);
    EXPECT_EQ(simulator::percentageFromDraw(2979), -4);
    EXPECT_EQ(simulator::percentageFromDraw(16384), 0);
    EXPECT_EQ(simulator::percentageFromDraw(32767), 5);
}

TEST(RosterBackupPath, ReplacesTheExtension) {
    EXPECT_EQ(simulator::rosterBackupPath("c:\\ic2\\cars\\wvydh78\\drivers2.txt"),
              "c:\\ic2\\cars\\wvydh78\\drivers2.rnd");
    // The dot belongs to a folder, not to the file name, so there is no extension to replace and
    // .rnd is added.
    EXPECT_EQ(simulator::rosterBackupPath("/games/ic2.x/roster"), "/games/ic2.x/roster.rnd");
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start + 1));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

class StrengthVariation : public SessionTest {
protected:
    std::string roster() const { return readFile(carSet / "drivers2.txt"); }
    fs::path backup() const { return carSet / "drivers2.rnd"; }
    // The variation, or the restore, as the one change of the game folder a session makes of
    // it; a change that cannot be made is told as a session tells it.
    void vary() {
        simulator::GameChange change(ctx.state, "race session of race 3");
        simulator::varyDriverStrengths(graphics, ctx, change.transaction(), putBack);
        commit(change, "The drivers' strength could not be varied:");
    }
    void restore() {
        simulator::GameChange change(ctx.state, "race session of race 3");
        simulator::restoreDriverStrengths(graphics, ctx, change.transaction());
        commit(change, "The roster backup could not be put back:");
    }
    void commit(simulator::GameChange& change, const std::string& what) {
        // A commit that succeeds shows no box here, which lets the fault sweep count boxes to tell
        // whether a failure was reported.
        if (const store::CommitResult done = change.commit(); !done.ok()) {
            simulator::reportGameChangeProblem(graphics, ctx.state, done, false, what, what);
        }
    }
    formats::SessionRecord putBack;
};

TEST_F(StrengthVariation, VariesEveryDriverLineWithOneDrawEachAndKeepsTheBackup) {
    const std::string original = roster();
    vary();

    EXPECT_EQ(readFile(backup()), original);
    EXPECT_TRUE(isReadOnly(carSet / "drivers2.txt"));
    const std::vector<std::string> before = linesOf(original);
    const std::vector<std::string> after = linesOf(roster());
    ASSERT_EQ(after.size(), before.size());
    // The expected draws are replayed from a generator seeded with the fixture's clock, so the
    // test holds only while the variation uses that same seed and draws once per driver line, from
    // top to bottom.
    simulator::RatingRandom random(static_cast<std::uint32_t>(clock.now));
    for (std::size_t i = 0; i < before.size(); ++i) {
        std::string expected = before[i];
        if (i >= 9) {  // the player's line 10 and every computer driver
            // The two characters of "\r\n" are cut and a plain "\n" added, the form the line tests
            // above use; the file's own line end is put back afterwards.
            std::string line = expected.substr(0, expected.size() - 2) + "\n";
            simulator::varyRatingLine(line, simulator::percentageFromDraw(random.next()));
            expected = line.substr(0, line.size() - 1) + "\r\n";
        }
        EXPECT_EQ(after[i], expected) << "line " << i + 1;
    }
}

TEST_F(StrengthVariation, WithABackupPresentNothingChanges) {
    // The backup stands for the true ratings. Varying again would start from figures already
    // varied and could overwrite the only copy of the true ones.
    writeFile(backup(), "the true ratings\r\n");
    const std::string varied = roster();
    vary();
    EXPECT_EQ(roster(), varied);
    EXPECT_EQ(readFile(backup()), "the true ratings\r\n");
}

// The box of a roster that could not be varied or put back, with the system's reason when
// one is given.
MessageBoxText rosterProblemBox(std::string what, std::string path, std::string reason = "") {
    const std::string outcome = "The drivers' roster was left as it is";
    return messageBox("Error !!!", screen::red, std::move(what), std::move(path),
                      reason.empty() ? outcome : "Reason: " + reason + " - " + outcome,
                      "Press any key to continue");
}

TEST_F(StrengthVariation, VaryThenRestoreGivesTheRosterBackReadOnly) {
    const std::string original = roster();
    vary();
    // Without this check, a variation that did nothing would let the restore pass unnoticed.
    ASSERT_NE(roster(), original);
    restore();
    EXPECT_EQ(roster(), original);
    EXPECT_TRUE(isReadOnly(carSet / "drivers2.txt"));
    EXPECT_FALSE(fs::exists(backup()));
}

TEST_F(StrengthVariation, RestoreWithoutBackupLeavesTheRosterAndSaysSo) {
    const std::string original = roster();
    presenter.pushKey(' ');
    restore();
    EXPECT_EQ(roster(), original);
    EXPECT_EQ(presenter.boxes(), std::vector<MessageBoxText>{rosterProblemBox(
                                     "Following file (roster backup) was not found:",
                                     simulator::rosterBackupPath(ctx.state.rosterPath))});
}

TEST_F(StrengthVariation, RosterThatCannotBeMovedIsLeftAndReported) {
    testing_support::makeReadOnly(carSet / "drivers2.txt", false);
    fs::remove(carSet / "drivers2.txt");
    presenter.pushKey(' ');
    vary();
    EXPECT_FALSE(fs::exists(backup()));
    EXPECT_EQ(presenter.boxes(),
              std::vector<MessageBoxText>{rosterProblemBox(
                  "The drivers' strength could not be varied:", ctx.state.rosterPath)});
}

// The car set before and after one run of an operation, and a check of a run with a failure
// injected: the car set is all as before and the failure was reported in a box, or (when
// the failed call did not matter, such as closing a file that was only read) all as after
// and nothing was reported. The box gives the system's reason.
class StrengthFaults : public StrengthVariation {
protected:
    // The box of the injected failure (EIO) on the roster or on its backup.
    std::vector<MessageBoxText> filesProblemBoxes(const std::string& what) const {
        return {rosterProblemBox(what, ctx.state.rosterPath, "Input/output error"),
                rosterProblemBox(what, simulator::rosterBackupPath(ctx.state.rosterPath),
                                 "Input/output error")};
    }
    // `failureBoxes`: the boxes a failure may give (naming the roster or its backup,
    // whichever file the failed call was on).
    void sweep(const std::function<void()>& operation,
               const std::vector<MessageBoxText>& failureBoxes) {
        const testing_support::FolderSnapshot before = testing_support::snapshotFolder(carSet);
        // One undisturbed run gives the finished state. It must differ from the start, because the
        // loop below tells success from failure by comparing snapshots.
        operation();
        const testing_support::FolderSnapshot after = testing_support::snapshotFolder(carSet);
        ASSERT_NE(after, before);
        const auto runFresh = [&] {
            testing_support::restoreSnapshot(carSet, before);
            operation();
        };
        const std::vector<testing_support::FaultStep> steps =
            testing_support::faultSteps(runFresh, testing_support::everyFileCall());
        ASSERT_FALSE(steps.empty());
        RecordProperty("faults_injected", static_cast<int>(steps.size()));
        for (const testing_support::FaultStep& step : steps) {
            SCOPED_TRACE(testing_support::describe(step));
            if (presenter.pendingKeys() == 0) {
                presenter.pushKey(' ');  // for the box of a reported failure
            }
            const std::size_t boxesBefore = presenter.boxes().size();
            (void)store::recover(simulator::gameFolder(ctx.state));
            // Recovery has to come before this: it may finish or take back what the previous step
            // left, and would then alter files already restored.
            testing_support::restoreSnapshot(carSet, before);
            ASSERT_TRUE(testing_support::runWithFault(step, operation));
            const testing_support::FolderSnapshot now = testing_support::snapshotFolder(carSet);
            const auto boxes = presenter.boxes();
            if (now == after) {
                EXPECT_EQ(boxes.size(), boxesBefore);
            } else {
                // The starting snapshot is given as both the old and the new state, so a file
                // already in its new form counts as wrong too.
                EXPECT_EQ(testing_support::filesNeitherOldNorNew(before, before, now), "");
                ASSERT_EQ(boxes.size(), boxesBefore + 1);
                // The box names the file the failed call was on: the roster, its backup, or
                // the change's record or folder.
                MessageBoxText named = boxes.back();
                // With the path line taken from the expected box, the comparison still holds the
                // other lines, including the reason, to their text.
                named.lines[1] = failureBoxes.front().lines[1];
                EXPECT_EQ(named, failureBoxes.front()) << boxes.back();
            }
        }
    }
};

TEST_F(StrengthFaults, VaryFailingAtAnyStepLeavesTheRosterAsItWasAndSaysSo) {
    testing_support::makeReadOnly(carSet / "drivers2.txt");
    sweep([&] { vary(); }, filesProblemBoxes("The drivers' strength could not be varied:"));
}

TEST_F(StrengthFaults, RestoreFailingAtAnyStepLeavesTheVariedRosterAndSaysSo) {
    testing_support::makeReadOnly(carSet / "drivers2.txt");
    // The sweep must start from a varied roster with its backup, so this runs before the snapshot
    // is taken.
    vary();
    ASSERT_TRUE(fs::exists(backup()));
    sweep([&] { restore(); }, filesProblemBoxes("The roster backup could not be put back:"));
}

}  // namespace
}  // namespace simulator_test
