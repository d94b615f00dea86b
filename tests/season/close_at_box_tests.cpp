// A window closed at "Qualification is over !!!!" or "Race is over !!!!" still completes the
// step that box announces before korvant ends: the grid is written into the saved game and
// the qualifying report, the race results are captured. On the demo season with the stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "season_folder.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;

constexpr std::string_view farewell = "\n\nBye for now ! See you soon !\n";

class CloseAtBox : public testing::Test {
protected:
    CloseAtBox() { folder.prepareDemoSeason(); }

    // Runs korvant with the keys and the window closed at the key after them; returns the box
    // shown there.
    MessageBoxText runClosingAfter(const std::string& keys) {
        folder.presenter.screens.clear();
        folder.presenter.pushKeys(keys);
        folder.presenter.closeAtKey(keys.size());
        const RunResult result = folder.run();
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.output.ends_with(farewell)) << result.output;
        EXPECT_EQ(folder.presenter.pendingKeys(), 0u);
        return readMessageBox(folder.presenter.screens.back());
    }

    fs::path miami() const { return folder / "sim/tracks/miami"; }

    SeasonFolder folder;
};

TEST_F(CloseAtBox, ClosedAtQualificationIsOverStillWritesTheGrid) {
    std::string simulatorSave;
    folder.presenter.onKey = [&] {
        if (simulatorSave.empty() && fs::exists(miami() / "racesave.bin")) {
            simulatorSave = readFile(miami() / "racesave.bin");
        }
    };
    EXPECT_EQ(runClosingAfter("n1 q:1:miami:7\r"),
              messageBox("Info !", screen::white, "Qualification is over !!!!",
                         "Now you can run the race session", "Press any key to continue"));
    ASSERT_FALSE(simulatorSave.empty());
    EXPECT_NE(readFile(miami() / "racesave.bin"), simulatorSave) << "no grid in the saved game";
    const std::string report = readFile(folder / "01qual_r.stn");
    EXPECT_TRUE(report.starts_with("\t\tQualifying order in Race No 01 at miami track\r\n"));

    // The next run goes on with the race from that grid.
    folder.presenter = RecordingPresenter();
    folder.presenter.pushKeys("n2 r:1:miami:7\r  n\x1b");
    EXPECT_EQ(folder.run().status, 0);
    EXPECT_TRUE(fs::exists(folder / "01race.stn"));
}

TEST_F(CloseAtBox, ClosedAtRaceIsOverStillCapturesTheResults) {
    EXPECT_EQ(runClosingAfter("n1 q:1:miami:7\r  y r:1:miami:7\r"),
              messageBox("Info !", screen::white, "Race is over !!!!",
                         "Now you can generate the standings and statistics",
                         "Press any key to continue"));
    const std::string captured = readFile(folder / "01race.stn");
    const std::string header =
        "\t\t\tRace results:\r\n\t\tRace No 01 at 'Grand Prix of Miami ' ('miami' track)\n\r";
    EXPECT_EQ(captured, header + readFile(miami() / "01race.stn"));
    EXPECT_FALSE(fs::exists(folder / "korvant.pts"));
    EXPECT_EQ(folder.stateFileBytes().substr(0, 1), "\x51");

    // The next run scores it: the standings view, its notice, and the season moves on.
    folder.presenter = RecordingPresenter();
    folder.presenter.pushKeys("n3  ");
    EXPECT_EQ(folder.run().status, 0);
    EXPECT_TRUE(fs::exists(folder / "01stand.stn"));
    EXPECT_EQ(folder.stateFileBytes().substr(0, 1), "\x52");
}

}  // namespace
}  // namespace season_test
