// korvant --undo on the demo season played with the stand-in: the scoring keeps the season in
// history/NN/ before it changes anything; the undo puts it back as it was before the last
// scored race, a second undo goes one race further, and scoring the same captured results
// again gives the same bytes.
#include "season/undo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "platform/paths.h"
#include "season/season_lock.h"
#include "season_folder.h"
#include "support/fault_sweep.h"
#include "undo_fixture.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

TEST_F(Undo, TheScoringKeepsTheSeasonAsItWasBeforeIt) {
    const std::string stateBefore = folder.stateFileBytes();
    playRace(1);
    EXPECT_EQ(
        filesBelow(folder / "history/01"),
        (std::map<std::string, std::string>{{"korvant.ini", stateBefore},
                                            {"01qual_r.stn", readFile(folder / "01qual_r.stn")},
                                            {"01race.stn", readFile(folder / "01race.stn")}}));
    const std::string database1 = readFile(folder / "korvant.pts");
    const std::string state2 = folder.stateFileBytes();
    playRace(2);
    const auto kept = filesBelow(folder / "history/02");
    EXPECT_EQ(kept.at("korvant.pts"), database1);
    EXPECT_EQ(kept.at("korvant.ini"), state2);
    EXPECT_EQ(kept.size(), 4u);  // no 02stand.stn before the scoring
}

TEST_F(Undo, TakesBackTheLastRaceAndScoringItAgainGivesTheSameBytes) {
    playRace(1);
    const auto afterRace1 = seasonState();
    playRace(2);
    const auto afterRace2 = seasonState();

    const UndoRun first = undo("y\n");
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Undo race 02? [y/N]"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Race 02 was taken back"), std::string::npos) << first.output;
    EXPECT_EQ(seasonState(), afterRace1);
    const auto undone = filesBelow(folder / "history/02/undone");
    EXPECT_EQ(undone,
              (std::map<std::string, std::string>{{"korvant.pts", afterRace2.at("korvant.pts")},
                                                  {"02qual_r.stn", afterRace2.at("02qual_r.stn")},
                                                  {"02race.stn", afterRace2.at("02race.stn")},
                                                  {"02stand.stn", afterRace2.at("02stand.stn")}}));

    // The same captured results scored again: the same database, standings and race number.
    for (const char* name : {"02qual_r.stn", "02race.stn"}) {
        writeFile(folder / name, undone.at(name));
    }
    folder.presenter = RecordingPresenter();
    folder.presenter.pushKeys("n3  ");
    ASSERT_EQ(folder.run().status, 0);
    EXPECT_EQ(seasonState(), afterRace2);

    // Taken back again: the question names the folder the files will go to, beside the first.
    const UndoRun again = undo("y\n");
    EXPECT_EQ(again.status, 0) << again.output;
    // The folder in the host's form: slashes on POSIX, backslashes on Windows.
    EXPECT_NE(again.output.find(platform::withHostSeparators("move to history\\02\\undone-2\\.") +
                                "\nUndo race 02?"),
              std::string::npos)
        << again.output;
    EXPECT_EQ(filesBelow(folder / "history/02/undone-2"), undone);
}

TEST_F(Undo, ASecondUndoGoesOneRaceFurtherBack) {
    const std::string stateBefore = folder.stateFileBytes();
    playRace(1);
    const auto afterRace1 = seasonState();
    playRace(2);

    ASSERT_EQ(undo("y\n").status, 0);
    const UndoRun second = undo("Y\n");
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("(there was none)"), std::string::npos) << second.output;
    // Race 1 again, as at the start of the season: no database, no reports.
    EXPECT_EQ(seasonState(), (std::map<std::string, std::string>{{"korvant.ini", stateBefore}}));
    EXPECT_EQ(filesBelow(folder / "history/01/undone"),
              (std::map<std::string, std::string>{{"korvant.pts", afterRace1.at("korvant.pts")},
                                                  {"01qual_r.stn", afterRace1.at("01qual_r.stn")},
                                                  {"01race.stn", afterRace1.at("01race.stn")},
                                                  {"01stand.stn", afterRace1.at("01stand.stn")}}));

    const UndoRun third = undo("y\n");
    EXPECT_EQ(third.status, 1);
    EXPECT_EQ(third.output, "No race of this season has been scored yet: nothing to undo.\n");
}

TEST_F(Undo, OnlyYesChangesAnything) {
    playRace(1);
    const auto before = filesBelow(folder.root(), {"sim"});
    for (const char* answer : {"n\n", "\n", "", "? no\n", "N\n"}) {
        SCOPED_TRACE(answer);
        const UndoRun run = undo(answer);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.output.ends_with("Nothing was changed.\n")) << run.output;
        EXPECT_EQ(differingFiles(filesBelow(folder.root(), {"sim"}), before),
                  std::vector<std::string>{});
    }
}

TEST_F(Undo, RefusedWhileAKorvantHoldsTheSeason) {
    playRace(1);
    const auto before = filesBelow(folder.root(), {"sim"});
    const platform::FileLock holder = korvant::takeSeasonLock();
    ASSERT_TRUE(holder.held());
    const UndoRun run = undo("y\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "This season is open in another korvant (process id " +
                              std::to_string(::getpid()) +
                              "): close it first. Nothing was changed.\n");
    EXPECT_EQ(differingFiles(filesBelow(folder.root(), {"sim"}), before),
              std::vector<std::string>{});
}

TEST_F(Undo, NothingToUndoChangesNothing) {
    struct Case {
        const char* what;
        void (*prepare)(const fs::path& root);
        const char* output;
    };
    const Case cases[] = {
        {"a season at race 1", [](const fs::path&) {},
         "No race of this season has been scored yet: nothing to undo.\n"},
        {"a scoring without its history",
         [](const fs::path& root) {
             writeFile(root / "korvant.ini",
                       "\x52\x03"
                       "a/b");
         },
         "No scored race 01 is kept in history\\01: nothing to undo.\n"},
        {"no season", [](const fs::path& root) { fs::remove(root / "korvant.ini"); },
         "There is no korvant.ini here: no season to undo.\n"},
        {"a damaged korvant.ini",
         [](const fs::path& root) { writeFile(root / "korvant.ini", "\x52"); },
         "korvant.ini is damaged: nothing was changed.\n"},
    };
    korvant::takeSeasonLock();  // the lock file is there, as after any start
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.writeStateFile(81, folder.gamePath());
        c.prepare(folder.root());
        const auto before = filesBelow(folder.root(), {"sim"});
        const UndoRun run = undo("y\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(differingFiles(filesBelow(folder.root(), {"sim"}), before),
                  std::vector<std::string>{});
    }
}

// A history of race 2 that has lost its korvant.pts is not taken for a season that had none
// before race 2: the undo would leave the season without the standings of race 1.
TEST_F(Undo, AHistoryThatLostItsDatabaseIsRefused) {
    playRace(1);
    playRace(2);
    fs::remove(folder / "history/02/korvant.pts");
    const auto before = filesBelow(folder.root(), {"sim"});
    const UndoRun run = undo("y\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "history\\02\\korvant.pts is missing, though race 01 was scored before it: "
              "nothing was changed.\n");
    EXPECT_EQ(differingFiles(filesBelow(folder.root(), {"sim"}), before),
              std::vector<std::string>{});
}

// A history that is a link to a folder elsewhere (a season pack's) is neither written by the
// scoring nor read or written by the undo.
TEST_F(Undo, AHistoryLinkPointingOutIsNotFollowed) {
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, folder / "history");
    folder.presenter.pushKeys(wholeDemoRace("q:1:miami:7", "r:1:miami:7") + "\x1b");
    EXPECT_EQ(folder.run().status, 0);
    EXPECT_FALSE(fs::exists(folder / "korvant.pts"));  // not scored without its history
    EXPECT_EQ(filesBelow(elsewhere), (std::map<std::string, std::string>{}));

    // A history of race 1 kept elsewhere, and the season moved on as if it had been scored.
    fs::remove(folder / "history");
    playRace(1);
    fs::rename(folder / "history", elsewhere / "history");
    fs::create_directory_symlink(elsewhere / "history", folder / "history");
    const auto before = filesBelow(folder.root(), {"sim", "elsewhere", "history"});
    const auto keptElsewhere = filesBelow(elsewhere);
    const UndoRun run = undo("y\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "history\\01 is not a folder of this season (a link?): nothing was "
              "changed.\n");
    EXPECT_EQ(differingFiles(filesBelow(folder.root(), {"sim", "elsewhere", "history"}), before),
              std::vector<std::string>{});
    EXPECT_EQ(filesBelow(elsewhere), keptElsewhere);
}

// When the history cannot be kept, the race is not scored: the box says so and the season
// stays as it was.
TEST_F(Undo, AHistoryThatCannotBeKeptStopsTheScoring) {
    writeFile(folder / "history", "a file where the folder should be\n");
    folder.presenter.pushKeys(wholeDemoRace("q:1:miami:7", "r:1:miami:7") + "\x1b");
    // The standings view and its notice do not come: one key of them answers the box.
    const RunResult result = folder.run();
    EXPECT_EQ(result.status, 0);
    bool shown = false;
    for (const MessageBoxText& box : folder.presenter.boxes()) {
        shown = shown || box.lines[0] == "The season could not be kept for an undo in:";
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(fs::exists(folder / "korvant.pts"));
    EXPECT_FALSE(fs::exists(folder / "01stand.stn"));
    EXPECT_EQ(folder.stateFileBytes().substr(0, 1), "\x51");
}

// An undo with any one of its file calls failing: korvant.pts is the scored one or the one of
// before the race, never gone and never half; a kept database that could not be read is never
// taken for "there was none". A run that reports success has put the season back.
TEST_F(Undo, AFailingFileCallNeverLosesTheDatabase) {
    playRace(1);
    const auto afterRace1 = seasonState();
    playRace(2);
    const auto afterRace2 = seasonState();
    const auto before = testing_support::snapshotFolder(folder.root());
    const auto steps = testing_support::faultSteps([&] {
        testing_support::restoreSnapshot(folder.root(), before);
        undo("y\n");
    });
    ASSERT_FALSE(steps.empty());
    for (const testing_support::FaultStep& step : steps) {
        SCOPED_TRACE(testing_support::describe(step));
        testing_support::restoreSnapshot(folder.root(), before);
        const auto filesBefore = filesBelow(folder.root(), {"sim"});  // and earlier steps' undone
        UndoRun run;
        ASSERT_TRUE(testing_support::runWithFault(step, [&] { run = undo("y\n"); }));
        const auto now = seasonState();
        ASSERT_EQ(now.count("korvant.pts"), 1u) << run.output;
        EXPECT_TRUE(now.at("korvant.pts") == afterRace1.at("korvant.pts") ||
                    now.at("korvant.pts") == afterRace2.at("korvant.pts"))
            << run.output;
        if (run.status == 0) {
            EXPECT_EQ(now, afterRace1) << run.output;
        }
        if (run.output.ends_with("nothing was changed.\n")) {
            EXPECT_EQ(differingFiles(filesBelow(folder.root(), {"sim"}), filesBefore),
                      std::vector<std::string>{})
                << run.output;
        }
    }
}

}  // namespace
}  // namespace season_test
