// korvant --game-path: the simulator's path of a season that has begun changed in korvant.ini,
// checked as the first start checks it; the race number stays, and a refused path changes
// nothing.
#include "season/game_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "formats/season_files.h"
#include "platform/text.h"
#include "season_folder.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;

// One run's exit status and printed text, kept together so that a failed check can show what was
// said.
struct PathChange {
    int status = 0;
    std::string out;
};

// The season is not an argument: changeGamePath gets just the path and the stream, so the test's
// SeasonFolder has to be set up first.
PathChange changePath(const std::string& path) {
    std::ostringstream out;
    PathChange change;
    change.status = korvant::changeGamePath(path, out);
    change.out = out.str();
    return change;
}

TEST(GamePath, ANewPathIsWrittenAndTheRaceNumberStays) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    folder.installSimulator("moved", "indy.exe");
    // The number written is 80 plus the race, so decoding must still give 83 - 80 = 3 after the
    // change.
    folder.writeStateFile(83, folder.gamePath());  // race 3
    const std::string moved = (folder.root() / "moved/indy.exe").string();

    const PathChange change = changePath(moved);
    EXPECT_EQ(change.status, 0) << change.out;
    EXPECT_NE(change.out.find("it goes on at race 3"), std::string::npos) << change.out;
    const formats::StateFileReading reading = formats::decodeStateFile(folder.stateFileBytes());
    EXPECT_EQ(reading.raceNumber, 3);
    EXPECT_EQ(reading.gamePath, platform::lowerCase(moved));  // lower-cased as at a first start
}

TEST(GamePath, ARefusedPathChangesNothing) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    // The folder bare exists, yet naming it alone counts as not found; its two-byte indy.exe
    // passes that check and fails for want of a car set. The last two cases name files that do not
    // exist, but the length must be the reason given: 30 + 4 = 34 characters against 25, and 1 +
    // 90 + 9 = 100 against 79.
    fs::create_directories(folder / "bare");
    testing_support::writeFile(folder / "bare/indy.exe", "MZ");
    const std::string before = folder.stateFileBytes();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {(folder.root() / "nowhere/indy.exe").string(), "was not found"},
        {(folder.root() / "bare").string(), "was not found"},
        {(folder.root() / "bare/indy.exe").string(), "holds no WVYDH78 car set"},
        {(folder.root() / "bare" / std::string(30, 'x')).string() + ".exe",
         "longer than 25 characters"},
        {"/" + std::string(90, 'a') + "/indy.exe", "longer than 79 characters"},
    };
    for (const auto& [path, why] : cases) {
        const PathChange change = changePath(path);
        EXPECT_EQ(change.status, 1) << path;
        EXPECT_NE(change.out.find(why), std::string::npos) << change.out;
        EXPECT_EQ(folder.stateFileBytes(), before) << path;
    }

    // This path is the installed simulator's own, so the missing korvant.ini is the ground for
    // refusal, and refusing must not create one.
    fs::remove(folder / "korvant.ini");
    const PathChange unstarted = changePath(folder.gamePath());
    EXPECT_EQ(unstarted.status, 1);
    EXPECT_NE(unstarted.out.find("holds no season that has begun"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "korvant.ini"));
}

}  // namespace
}  // namespace season_test
