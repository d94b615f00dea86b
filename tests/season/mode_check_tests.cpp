// Qualifying results in speeds against a real qualifying in lap times, or the other way
// round: on the demo season with the stand-in, the qualifying step says which file holds
// which, and nothing is written: the saved game stays as the simulator left it, no grid report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "season_folder.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;

TEST(ModeCheck, SpeedsAgainstLapTimesWriteNoGrid) {
    struct Case {
        int race;
        const char* track;
        const char* word;  // the session word the player typed
        const char* which;
        const char* setFor;  // the values the real qualifying holds
    };
    const Case cases[] = {
        {1, "miami", "q:1:miami:7:time", "01qual.stn holds lap times, 01qual.txt holds speeds",
         "speeds"},
        {3, "phoenix", "q:3:phoenix:7", "03qual.stn holds speeds, 03qual.txt holds lap times",
         "lap times"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        SeasonFolder folder;
        folder.prepareDemoSeason();
        folder.writeStateFile(static_cast<std::uint8_t>(80 + c.race), folder.gamePath());
        const fs::path save = folder / "sim/tracks" / c.track / "racesave.bin";
        std::string simulatorSave;
        folder.presenter.onKey = [&] {
            if (simulatorSave.empty() && fs::exists(save)) {
                simulatorSave = readFile(save);
            }
        };
        const auto before = filesBelow(folder.root(), {"sim"});
        // The success box of the session, then the box of the check, then ESC at the menu.
        folder.presenter.pushKeys(std::string("n1 ") + c.word + "\r  \x1b");
        const RunResult result = folder.run();
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(folder.presenter.pendingKeys(), 0u);

        EXPECT_EQ(
            folder.presenter.boxes().back(),
            messageBox(
                "Error !!!", screen::red,
                "The qualifying results and the real qualifying don't match !", c.which,
                "No grid was written: qualify again with the game set for " + std::string(c.setFor),
                "Press any key to continue"));
        ASSERT_FALSE(simulatorSave.empty());
        EXPECT_EQ(readFile(save), simulatorSave);
        auto after = filesBelow(folder.root(), {"sim"});
        after.erase("korvant.lck");
        EXPECT_EQ(differingFiles(after, before), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace season_test
