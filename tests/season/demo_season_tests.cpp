// The bundled demo season: every race of its calendar starts up to the race menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "season_folder.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

const fs::path demoDir = KORVANT_DEMO_DIR;

// The track names of the demo calendar, from its race lines.
std::vector<std::string> demoTracks() {
    std::ifstream calendar(demoDir / "korvant.cal");
    std::vector<std::string> tracks;
    std::string line;
    for (int number = 1; std::getline(calendar, line); ++number) {
        if (number > 2) {
            const std::string field = line.substr(25, 10);
            tracks.push_back(field.substr(0, field.find(' ')));
        }
    }
    return tracks;
}

TEST(DemoSeasonTest, EveryRaceReachesTheMenu) {
    const std::vector<std::string> tracks = demoTracks();
    ASSERT_EQ(tracks.size(), 4u);
    for (std::size_t race = 1; race <= tracks.size(); ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        SeasonFolder folder;
        writeFile(folder / "korvant.cal", readFile(demoDir / "korvant.cal"));
        writeFile(folder / "sim/cars/wvydh78/drivers2.txt", readFile(demoDir / "drivers2.txt"));
        for (const std::string& track : tracks) {
            folder.addTrack(track);
        }
        const std::string tag = (race < 10 ? "0" : "") + std::to_string(race);
        const std::string reference = "races/" + tag + "/" + tag + "qual.txt";
        writeFile(folder / reference, readFile(demoDir / reference));
        folder.writeStateFile(static_cast<std::uint8_t>(80 + race), folder.gamePath());
        folder.presenter.pushKeys("n\x1b");  // no car-set refresh, then leave

        const RunResult result = folder.run();

        EXPECT_EQ(result.status, 0);
        // The refresh question, then the menu: no other box came before it.
        ASSERT_EQ(folder.presenter.screens.size(), 2u);
        const ScreenCopy screen(folder.presenter.screens.back());
        EXPECT_EQ(screen.pixel(21, 131), screen::lightCyan);
    }
}

}  // namespace
}  // namespace season_test
