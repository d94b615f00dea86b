// New seasons kept apart: at the first start of a season every file of the earlier season
// moves into seasons/<first date>-<last date>/, nothing deleted; the end-of-season box says
// where they will go; the new season's first race is scored on its own.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "new_season_fixture.h"
#include "season/new_season.h"
#include "season/season_recovery.h"
#include "season_folder.h"
#include "store/transaction.h"
#include "support/fault_sweep.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

TEST(SeasonFileName, NamesTheFilesASeasonLeavesInItsFolder) {
    struct Case {
        const char* name;
        bool seasonFile;
    };
    const Case cases[] = {
        {"korvant.pts", true},     {"KORVANT.PTS", true},  {"korvant.tmp", true},
        {"01qual_r.stn", true},    {"12race.stn", true},   {"99stand.stn", true},
        {"04Stand.STN", true},     {"season.html", true},  {"history", true},
        {"korvant.ini", false},    {"korvant.cal", false}, {"korvant.lck", false},
        {"races", false},          {"seasons", false},     {"01qual.stn", false},
        {"1race.stn", false},      {"001race.stn", false}, {"0arace.stn", false},
        {"01race.stn.bak", false}, {"season.htm", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(korvant::isSeasonFileName(c.name), c.seasonFile) << c.name;
    }
}

TEST_F(NewSeason, EarlierSeasonMovesApartAndTheNewOneStartsEmpty) {
    playTwoRaces();
    const auto earlier = seasonFileBytes();

    // The season is over: the box says where its files will go.
    folder.writeStateFile(85, folder.gamePath());
    folder.presenter = RecordingPresenter();
    folder.presenter.pushKeys(" ");
    EXPECT_EQ(folder.run().status, 1);
    EXPECT_EQ(
        readMessageBox(folder.presenter.screens.back()),
        messageBox("Warning !!", 0, "Your season is over !!!",
                   "To race new season please delete 'korvant.ini' file and run util again !",
                   "Press any key to exit and made those changes if you wish !",
                   "This season's files will then be kept in 'seasons\\2026-03-08-2026-04-19' !"));

    EXPECT_EQ(firstStart().status, 0);
    EXPECT_EQ(folder.stateFileBytes().substr(0, 1), "\x51");
    const fs::path kept = folder / "seasons/2026-03-08-2026-04-19";
    std::map<std::string, std::string> moved;
    for (const auto& [name, bytes] : filesBelow(kept)) {
        moved[name] = bytes;
    }
    EXPECT_EQ(moved, keptSeason(earlier));
    EXPECT_TRUE(fs::exists(kept / "history/02/korvant.pts"));
    EXPECT_TRUE(fs::exists(folder / "korvant.cal"));
    for (const std::string& name : seasonFiles) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    EXPECT_FALSE(fs::exists(folder / "history"));
    EXPECT_TRUE(fs::exists(folder / "races/01/01qual.txt"));

    // Race 1 of the new season is scored on its own: one start for every driver.
    folder.presenter = RecordingPresenter();
    folder.presenter.pushKeys(wholeDemoRace("q:1:miami:8", "r:1:miami:8"));
    EXPECT_EQ(folder.run().status, 0);
    const std::string database = readFile(folder / "korvant.pts");
    std::size_t lines = 0;
    for (std::size_t start = 0; start < database.size(); ++lines) {
        const std::size_t end = database.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(std::atoi(database.c_str() + start + 46), 1) << database.substr(start, end);
        start = end + 2;
    }
    EXPECT_EQ(lines, 26u);
}

TEST_F(NewSeason, AFolderOfTheSameNameGetsASuffix) {
    playTwoRaces();
    writeFile(folder / "seasons/2026-03-08-2026-04-19/korvant.pts", "an older season\r\n");
    writeFile(folder / "seasons/2026-03-08-2026-04-19-2/korvant.pts", "another one\r\n");
    const auto earlier = seasonFileBytes();

    EXPECT_EQ(firstStart().status, 0);
    EXPECT_EQ(readFile(folder / "seasons/2026-03-08-2026-04-19/korvant.pts"),
              "an older season\r\n");
    EXPECT_EQ(readFile(folder / "seasons/2026-03-08-2026-04-19-2/korvant.pts"), "another one\r\n");
    EXPECT_EQ(filesBelow(folder / "seasons/2026-03-08-2026-04-19-3"), keptSeason(earlier));
}

// A season pack's seasons that is a link to a folder elsewhere is not taken for the folder:
// nothing is moved out of the season folder, and the new season does not start.
TEST_F(NewSeason, ASeasonsLinkPointingOutIsNotFollowed) {
    playTwoRaces();
    const auto earlier = seasonFileBytes();
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, folder / "seasons");

    EXPECT_EQ(firstStart().status, 1);
    EXPECT_EQ(filesBelow(elsewhere), (std::map<std::string, std::string>{}));
    EXPECT_EQ(seasonFileBytes(), earlier);
    EXPECT_FALSE(fs::exists(folder / "korvant.ini"));
}

// A first start without an earlier season makes no seasons folder.
TEST_F(NewSeason, NothingToKeepApartMakesNothing) {
    EXPECT_EQ(firstStart().status, 0);
    EXPECT_FALSE(fs::exists(folder / "seasons"));
}

// A move that fails at any step puts back what was moved: the earlier season stays whole in
// the season folder, no korvant.ini is left (the next start tries again), or all of it is in
// its new folder.
TEST_F(NewSeason, AFailedMoveKeepsTheEarlierSeasonWhole) {
    playTwoRaces();
    const auto earlier = seasonFileBytes();
    const auto run = [&] { firstStart(); };
    const auto steps = testing_support::faultSteps(run, {platform::FileCall::Rename});
    ASSERT_GE(steps.size(), seasonFiles.size());
    for (const testing_support::FaultStep& step : steps) {
        SCOPED_TRACE(testing_support::describe(step));
        fs::remove_all(folder / "seasons");
        for (const auto& [name, bytes] : earlier) {
            writeFile(folder / name, bytes);
            fs::last_write_time(folder / name, localNoon(2026, 4, 1));
        }
        ASSERT_TRUE(testing_support::runWithFault(step, run));
        if (fs::exists(folder / "korvant.ini")) {
            EXPECT_EQ(filesBelow(folder / "seasons/2026-04-01-2026-04-01"), keptSeason(earlier));
        } else {
            EXPECT_EQ(seasonFileBytes(), earlier);
            EXPECT_FALSE(fs::exists(folder / "seasons"));
        }
    }
}

// One failed call of any kind anywhere in a first start: the earlier season stays whole in the
// season folder with no korvant.ini (and a box says what failed), or the new season started
// with the earlier one whole in seasons/; never korvant.ini at race 1 beside the old files.
TEST_F(NewSeason, AFailureAtAnyCallLeavesTheSeasonBeforeOrAfter) {
    playTwoRaces();
    const auto earlier = seasonFileBytes();
    const auto state = [&] {
        auto files = filesBelow(folder.root(), {"sim"});
        files.erase("korvant.lck");
        return files;
    };
    putBack(earlier);
    const auto before = state();
    ASSERT_EQ(firstStart().status, 0);
    const auto after = state();
    const auto run = [&] {
        putBack(earlier);
        folder.presenter = RecordingPresenter();
        // The path, no refresh, ESC; a failure's box takes a key of them, and where it leads
        // to asking again the window is closed once the keys are used up.
        const std::string keys = "sim/indy.exe\rn\x1b";
        folder.presenter.pushKeys(keys);
        folder.presenter.closeAtKey(keys.size());
        return folder.run();
    };
    const auto steps = testing_support::faultSteps([&] { (void)run(); });
    ASSERT_GT(steps.size(), 50u);
    const std::string own = folder.root().string();
    for (const testing_support::FaultStep& step : steps) {
        SCOPED_TRACE(testing_support::describe(step));
        RunResult result;
        {
            const platform::FaultInjection fault(step.kind, step.failAt);
            result = run();
        }
        (void)store::recover(own, korvant::seasonChangeFolders(own));
        const auto now = state();
        EXPECT_TRUE(now == before || now == after)
            << testing::PrintToString(differingFiles(now, after));
        if (now == before) {
            EXPECT_EQ(result.status, 1);
            EXPECT_FALSE(folder.presenter.boxes().empty());
        }
    }
}

}  // namespace
}  // namespace season_test
