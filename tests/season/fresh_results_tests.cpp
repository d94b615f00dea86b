// Only results the simulator saved during the session count. On the demo season with the
// stand-in: a session that saved nothing, or played another race, finds the files of an earlier
// attempt (or of last season) in the track folder; korvant names the old file, counts the
// session as not completed, and every file of the season is as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "season_folder.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

constexpr std::string_view oldFileLine1 =
    "The game saved no new results: this file is from an earlier session:";

class FreshResults : public testing::Test {
protected:
    FreshResults() { folder.prepareDemoSeason(); }

    // The files of the season folder but the simulator's and the lock file, which the first
    // run creates.
    std::map<std::string, std::string> seasonFiles() const {
        auto files = filesBelow(folder.root(), {"sim"});
        files.erase("korvant.lck");
        return files;
    }

    fs::path miami() const { return folder / "sim/tracks/miami"; }
    std::string trackText(const std::string& name) const {
        return shownPath(folder.root() / "sim/tracks/miami" / name);
    }

    // Runs korvant with the keys (no car-set refresh first) and returns the boxes shown, the
    // line 1 and line 2 of each, a box seen at several keys once.
    std::vector<std::pair<std::string, std::string>> runAndListBoxes(const std::string& keys) {
        folder.presenter.screens.clear();
        folder.presenter.pushKeys("n" + keys);
        const RunResult result = folder.run();
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(folder.presenter.pendingKeys(), 0u);
        std::vector<std::pair<std::string, std::string>> boxes;
        for (const MessageBoxText& box : folder.presenter.boxes()) {
            if (boxes.empty() || boxes.back().first != box.lines[0]) {
                boxes.emplace_back(box.lines[0], box.lines[1]);
            }
        }
        return boxes;
    }

    SeasonFolder folder;
};

// The race session of a later run saves nothing, or plays race 2: the results file of the
// first attempt is not taken for this race's.
TEST_F(FreshResults, RaceThatSavedNothingFindsTheEarlierAttemptsFileAndCountsNothing) {
    const char* words[] = {"r:1:miami:7:nostn", "r:2:surfers:7"};
    // The first attempt: qualified and raced, the scoring declined.
    runAndListBoxes("1 q:1:miami:7\r  y r:1:miami:7\r  n\x1b");
    ASSERT_TRUE(fs::exists(miami() / "01race.stn"));
    for (const char* word : words) {
        SCOPED_TRACE(word);
        const auto before = seasonFiles();
        const std::string simulatorResults = readFile(miami() / "01race.stn");
        const auto boxes = runAndListBoxes(std::string("2 ") + word + "\r  n\x1b");
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"Would you like to run patch to update carset",
             "with all the cars painting and 'drivers2.txt' values ?"},
            {"Now the game will start !!!!",
             "Please run the Race and save the race results with correct name"},
            {std::string(oldFileLine1), trackText("01race.stn")},
            {"Race session was unsuccessful !",
             "You probably exit the race before the end or results file is incorrect"},
        };
        EXPECT_EQ(boxes, expected);
        EXPECT_EQ(differingFiles(seasonFiles(), before), std::vector<std::string>{});
        EXPECT_EQ(readFile(miami() / "01race.stn"), simulatorResults);
    }
}

// Last season's qualifying files in the track folder (days old) and a session that saved
// nothing: the saved game is named first, then the results, as the missing files are.
TEST_F(FreshResults, QualifyingThatSavedNothingFindsLastSeasonsFiles) {
    struct Case {
        const char* word;
        const char* named;
    };
    const Case cases[] = {{"q:1:miami:7:nostn:nobin", "racesave.bin"},
                          {"q:1:miami:7:nostn", "01qual.stn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        for (const char* name : {"01qual.stn", "racesave.bin", "01race.stn"}) {
            writeFile(miami() / name, std::string("last season's ") + name + "\r\n");
            fs::last_write_time(miami() / name,
                                fs::file_time_type::clock::now() - std::chrono::hours(24 * 200));
        }
        const auto before = seasonFiles();
        const auto boxes = runAndListBoxes(std::string("1 ") + c.word + "\r  n\x1b");
        ASSERT_EQ(boxes.size(), 4u);
        EXPECT_EQ(boxes[2], std::make_pair(std::string(oldFileLine1), trackText(c.named)));
        EXPECT_EQ(boxes[3].first, "Qualification session was unsuccessful !");
        EXPECT_FALSE(fs::exists(folder / "01qual_r.stn"));
        EXPECT_EQ(readFile(miami() / "01qual.stn"), "last season's 01qual.stn\r\n");
        EXPECT_EQ(readFile(miami() / "01race.stn"), "last season's 01race.stn\r\n");
        if (std::string(c.named) == "racesave.bin") {
            EXPECT_EQ(readFile(miami() / "racesave.bin"), "last season's racesave.bin\r\n");
        }
        EXPECT_EQ(differingFiles(seasonFiles(), before), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace season_test
