// korvant.ini at the first and later starts, its limits, the race number update and the
// installation checks, through whole in-process runs of korvant.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "platform/fault_seam.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "records/context.h"
#include "screen/graphics.h"
#include "season/calendar.h"
#include "season/state_file.h"
#include "season_folder.h"
#include "simulator/session_paths.h"
#include "support/fault_sweep.h"
#include "support/test_names.h"
#include "testkit/scratch_folder.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

constexpr std::string_view escape = "\x1b";
constexpr std::string_view farewell = "\n\nBye for now ! See you soon !\n";

std::string stateBytes(std::uint8_t raceByte, std::string_view path) {
    return std::string(1, static_cast<char>(raceByte)) +
           std::string(1, static_cast<char>(path.size())) + std::string(path);
}

struct TypedPathCase {
    std::string simFolder;  // as on disk, relative to the season folder
    std::string exeName;    // as on disk
    bool absolute;          // typed with the season folder in front
    std::string typed;      // relative part as typed
};

void PrintTo(const TypedPathCase& c, std::ostream* os) {
    *os << '"' << c.typed << '"';
}

class FirstStartTest : public testing::TestWithParam<TypedPathCase> {};

// The file holds 81, the length and the typed path in lower case; the menu comes up.
TEST_P(FirstStartTest, StoresTypedPathLowerCased) {
    SeasonFolder folder;
    const TypedPathCase& c = GetParam();
    folder.installSimulator(c.simFolder, c.exeName);
    folder.prepareSeason(c.simFolder);
    const std::string typed = c.absolute ? folder.root().string() + "/" + c.typed : c.typed;
    folder.presenter.pushKeys(typed + "\r");
    folder.presenter.pushKeys("n");  // no car-set refresh
    folder.presenter.pushKeys(escape);

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, farewell);
    EXPECT_EQ(folder.stateFileBytes(), stateBytes(81, platform::lowerCase(typed)));
    EXPECT_EQ(folder.presenter.pendingKeys(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FirstStartTest,
    testing::Values(
        // Upper case typed over a mixed-case installation: found, stored lower case.
        TypedPathCase{"Games/IC2", "INDY.EXE", true, "Games/IC2/INDY.EXE"},
        TypedPathCase{"games/ic2", "indy.exe", true, "GAMES/IC2/INDY.EXE"},
        // Ten characters, relative to the season folder, DOS separators.
        TypedPathCase{"ic2", "ab.exe", false, "IC2\\AB.EXE"},
        // A file name of 25 characters fits.
        TypedPathCase{"sim", "abcdefghijklmnopqrstu.exe", false, "sim/abcdefghijklmnopqrstu.exe"}),
    testing_support::PrintedName());

// The boxes of the first start's path prompt and of a state file korvant cannot use.
MessageBoxText refusedPathBox(std::string problem, std::string path) {
    return messageBox("Error !!!", screen::red, std::move(problem), std::move(path),
                      "Press any key or press ESCAPE to exit");
}
MessageBoxText notFoundBox(std::string path) {
    return refusedPathBox("The following file was not found in your system", std::move(path));
}
MessageBoxText damagedBox(std::string reason) {
    return messageBox("Error !!!", 0, "'Korvant.ini' file is probably damaged !!!",
                      std::move(reason), "Press any key to exit, and correct this error !");
}

TEST(FirstStartPromptTest, UnknownPathThenEscapeLeavesNoStateFile) {
    SeasonFolder folder;
    folder.prepareSeason();
    folder.presenter.pushKeys("SIM/NOWHERE.EXE\r");
    folder.presenter.pushKeys(escape);

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_FALSE(folder.hasStateFile());
    ASSERT_FALSE(folder.presenter.screens.empty());
    EXPECT_EQ(readMessageBox(folder.presenter.screens.back()), notFoundBox("sim/nowhere.exe"));
}

TEST(FirstStartPromptTest, AnyOtherKeyAsksAgain) {
    SeasonFolder folder;
    folder.prepareSeason();
    folder.presenter.pushKeys("sim/nowhere.exe\r");
    folder.presenter.pushKeys("n");
    folder.presenter.pushKeys("sim/indy.exe\r");
    folder.presenter.pushKeys("n");  // no car-set refresh
    folder.presenter.pushKeys(escape);

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(folder.stateFileBytes(), stateBytes(81, "sim/indy.exe"));
}

// A folder is no simulator to start: it is refused as a missing file.
TEST(FirstStartPromptTest, FolderIsRefused) {
    for (const std::string typed : {"sim", "sim/"}) {
        SeasonFolder folder;
        folder.prepareSeason();
        folder.presenter.pushKeys(typed + "\r");
        folder.presenter.pushKeys(escape);

        const RunResult result = folder.run();

        EXPECT_EQ(result.status, 1) << typed;
        EXPECT_FALSE(folder.hasStateFile()) << typed;
        ASSERT_FALSE(folder.presenter.screens.empty());
        EXPECT_EQ(readMessageBox(folder.presenter.screens.back()), notFoundBox(typed)) << typed;
    }
}

TEST(FirstStartPromptTest, FileNameOfMoreThan25CharactersIsRefused) {
    SeasonFolder folder;
    const std::string name = "abcdefghijklmnopqrstuv.exe";  // 26 characters
    folder.installSimulator("sim", name);
    folder.prepareSeason();
    folder.presenter.pushKeys("sim/" + name + "\r");
    folder.presenter.pushKeys(escape);

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(folder.hasStateFile());
    ASSERT_FALSE(folder.presenter.screens.empty());
    EXPECT_EQ(
        readMessageBox(folder.presenter.screens.back()),
        refusedPathBox("The file name of this path is longer than 25 characters", "sim/" + name));
}

TEST(FirstStartPromptTest, ClosingTheWindowLeavesNoStateFile) {
    SeasonFolder folder;
    folder.prepareSeason();
    folder.presenter.pushKeys("sim/ind");
    folder.presenter.closeAtKey(3);

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(folder.hasStateFile());
}

// A first start whose korvant.ini cannot be written says so and leaves no file behind, so the
// next start asks for the path again instead of refusing a half file.
TEST(FirstStartPromptTest, AStateFileThatCannotBeWrittenIsReported) {
    for (const platform::FileCall kind :
         {platform::FileCall::Open, platform::FileCall::Write, platform::FileCall::Sync,
          platform::FileCall::Rename, platform::FileCall::FolderSync}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SeasonFolder folder;
        folder.installSimulator("sim", "indy.exe");
        folder.prepareSeason("sim");
        folder.presenter.pushKeys("sim/indy.exe\r");
        folder.presenter.pushKeys(" ");
        const platform::FaultInjection fault(kind, 1);

        const RunResult result = folder.run();

        EXPECT_TRUE(fault.fired());
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(folder.hasStateFile());
        ASSERT_FALSE(folder.presenter.screens.empty());
        EXPECT_EQ(readMessageBox(folder.presenter.screens.back()),
                  messageBox("Error !!!", screen::red,
                             "The season state file could not be written:", "korvant.ini",
                             "Reason: Input/output error",
                             "Press any key to exit, and correct this error !"));
        for (const auto& entry : fs::directory_iterator(folder.root())) {
            EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos)
                << entry.path();
        }
    }
}

// A later start reads race number and path: race 2 asks for the reference of race 2.
TEST(LaterStartTest, ReadsRaceNumberAndPath) {
    SeasonFolder folder;
    folder.prepareSeason();
    folder.writeStateFile(82, "SIM\\INDY.EXE");
    folder.presenter.pushKeys(" ");

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, farewell);
    ASSERT_EQ(folder.presenter.screens.size(), 1u);
    EXPECT_EQ(readMessageBox(folder.presenter.screens.back()),
              messageBox("Error !!!", screen::red, "The following file is need to run the race !",
                         platform::lowerCase(folder.root().string()) + "\\races\\02\\02qual.txt",
                         "Make sure that this file is present in the RACES/#RACE directory !",
                         "Press any key and the util will exit now !"));
    EXPECT_EQ(folder.stateFileBytes(), stateBytes(82, "SIM\\INDY.EXE"));
}

class DamagedStateFileTest : public testing::TestWithParam<std::string> {};

TEST_P(DamagedStateFileTest, IsReportedAndDeleted) {
    SeasonFolder folder;
    folder.prepareSeason();
    folder.writeStateFile(GetParam());
    folder.presenter.pushKeys(" ");

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(folder.hasStateFile());
    ASSERT_EQ(folder.presenter.screens.size(), 1u);
    EXPECT_EQ(readMessageBox(folder.presenter.screens.back()),
              damagedBox("The size of this file is illegal !"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DamagedStateFileTest,
                         testing::Values(std::string(), std::string("Q"), std::string("Q\x0c")),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return std::to_string(info.param.size()) + "Bytes";
                         });

// Closing the window at the box ends the program as the key would: the file is deleted.
TEST(DamagedStateFileCloseTest, ClosingTheWindowAtTheBoxStillDeletes) {
    SeasonFolder folder;
    folder.prepareSeason();
    folder.writeStateFile("Q\x0c");
    folder.presenter.closeAtKey(0);

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_FALSE(folder.hasStateFile());
}

struct StoredLimitCase {
    std::string path;
    std::string line2;
    std::uint8_t raceByte = 83;
};

void PrintTo(const StoredLimitCase& c, std::ostream* os) {
    *os << '"' << c.path << '"';
}

class StoredLimitTest : public testing::TestWithParam<StoredLimitCase> {};

// A stored path beyond its fields, or race 0 (which would read the calendar's title line as a
// race), ends the program; the file stays as it was.
TEST_P(StoredLimitTest, EndsWithErrorAndKeepsFile) {
    SeasonFolder folder;
    folder.prepareSeason();
    const std::string bytes = stateBytes(GetParam().raceByte, GetParam().path);
    folder.writeStateFile(bytes);
    folder.presenter.pushKeys(" ");

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(folder.stateFileBytes(), bytes);
    ASSERT_EQ(folder.presenter.screens.size(), 1u);
    EXPECT_EQ(readMessageBox(folder.presenter.screens.back()), damagedBox(GetParam().line2));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, StoredLimitTest,
    testing::Values(
        StoredLimitCase{std::string(74, 'a') + "/x.exe",  // 80 characters
                        "The path stored in this file is longer than 79 characters !"},
        StoredLimitCase{"sim/abcdefghijklmnopqrstuv.exe",
                        "The file name in the stored path is longer than 25 characters !"},
        StoredLimitCase{"sim/indy.exe", "The race number stored in this file is illegal !", 80}),
    testing_support::PrintedName());

// A read error on korvant.ini is not taken for a short file: a box naming the file and the
// system's reason, status 1, and the file kept as it was.
TEST(StateFileReadErrorTest, IsReportedAndKeepsFile) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    const std::string bytes = folder.stateFileBytes();
    folder.presenter.pushKeys(" ");

    RunResult result;
    {
        const platform::FaultInjection fault(platform::FileCall::Read, 1);
        result = folder.run();
        EXPECT_TRUE(fault.fired());
    }

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(folder.stateFileBytes(), bytes);
    ASSERT_EQ(folder.presenter.screens.size(), 1u);
    EXPECT_EQ(readMessageBox(folder.presenter.screens.back()),
              messageBox("Error !!!", 4, "The following file could not be read:", "korvant.ini",
                         "Reason: Input/output error",
                         "Press any key to exit, and correct this error !"));
}

struct InstallationCase {
    std::string label;
    std::string missing;  // below the season folder
    std::string line1, line2, line3;
    int colour;
};

void PrintTo(const InstallationCase& c, std::ostream* os) {
    *os << c.label;
}

class InstallationTest : public testing::TestWithParam<InstallationCase> {};

// A car set without its archive or roster ends with its box; korvant.ini stays.
TEST_P(InstallationTest, MissingFileEndsWithItsBox) {
    const InstallationCase& c = GetParam();
    SeasonFolder folder;
    folder.prepareRaceOne();
    fs::remove(folder / c.missing);
    folder.presenter.pushKeys(" ");

    const RunResult result = folder.run();

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(folder.hasStateFile());
    ASSERT_EQ(folder.presenter.screens.size(), 1u);
    EXPECT_EQ(readMessageBox(folder.presenter.screens.back()),
              messageBox("Error !!!", c.colour, c.line1, c.line2, c.line3));
}

INSTANTIATE_TEST_SUITE_P(
    CarSet, InstallationTest,
    testing::Values(
        InstallationCase{"Archive", "sim/cars/wvydh78/wvydh78.dat",
                         "You must use WVYDH78 carset (by Tamsworth) for Indycar 2 !!!",
                         "I can't find 'fedex.dat' file !",
                         "Press any key to exit, and correct this error !", screen::red},
        InstallationCase{"Roster", "sim/cars/wvydh78/drivers2.txt",
                         "I'cant find 'drivers2.txt' file in the 'wvydh78' carset directory !",
                         "Please check your carset directory !", "Press any key to exit", 0}),
    [](const testing::TestParamInfo<InstallationCase>& info) { return info.param.label; });

// Operations on a context of their own, without a run.
class StateContextTest : public testing::Test {
protected:
    StateContextTest() : graphics(folder.presenter), ctx(folder.clock) {
        ctx.state.ownFolder = folder.root().string();
    }

    SeasonFolder folder;
    screen::Graphics graphics;
    korvant::Context ctx;
};

TEST_F(StateContextTest, DerivesCarSetPaths) {
    const std::string root = platform::lowerCase(folder.root().string());
    ctx.state.gamePath = root + "/indycar/indy.exe";
    writeFile(folder / "indycar/cars/wvydh78/wvydh78.dat", "x");
    writeFile(folder / "indycar/cars/wvydh78/drivers2.txt", "x");

    korvant::checkInstallation(graphics, ctx);

    std::string carSet = root + "\\indycar\\cars\\wvydh78\\";
    std::replace(carSet.begin(), carSet.end(), '/', '\\');
    EXPECT_EQ(ctx.state.gameExeName, "indy.exe");
    EXPECT_EQ(ctx.state.carSetFolder, carSet);
    EXPECT_EQ(ctx.state.rosterPath, carSet + "drivers2.txt");
}

// The sessions make the game folder current before they use the derived paths, so a path
// typed relative to the program's folder must not stay relative.
TEST_F(StateContextTest, RelativeGamePathStillNamesItsFilesFromTheGameFolder) {
    ctx.state.gamePath = "sim/indy.exe";
    folder.prepareSeason();
    writeFile(folder / "sim/gameopts.cfg", "options");

    korvant::checkInstallation(graphics, ctx);
    korvant::readCalendar(graphics, ctx);
    ASSERT_FALSE(ctx.state.stopRequested);
    std::string gameFolder = ctx.state.gamePath;
    simulator::cutToGameFolder(gameFolder);
    platform::restoreFolder(gameFolder);

    EXPECT_EQ(fs::current_path(), folder / "sim");
    EXPECT_EQ(ctx.state.gameExeName, "indy.exe");
    EXPECT_TRUE(platform::exists(ctx.state.rosterPath)) << ctx.state.rosterPath;
    EXPECT_TRUE(platform::exists(ctx.state.carSetFolder + "wvydh78.dat"));
    EXPECT_TRUE(platform::exists(ctx.state.saveFilePath + "michigan.dat"));
    EXPECT_TRUE(platform::exists(simulator::optionsFilePath(gameFolder)));
}

// A path stored in upper case is used in lower case.
TEST_F(StateContextTest, StoredPathIsLowerCased) {
    folder.writeStateFile(82, "SIM\\INDY.EXE");

    korvant::loadOrCreateStateFile(graphics, ctx);
    ctx.stateFile.close();

    EXPECT_EQ(ctx.state.raceNumber, 2);
    EXPECT_EQ(ctx.state.gamePath, "sim\\indy.exe");
}

TEST_F(StateContextTest, RaceNumberUpdateWritesOnlyByteZero) {
    const std::string path = "c:\\indycar\\indy.exe";
    folder.writeStateFile(83, path);
    ctx.state.raceNumber = 4;  // the third race has been scored

    EXPECT_TRUE(korvant::writeRaceNumber(ctx));
    ctx.stateFile.close();

    EXPECT_EQ(folder.stateFileBytes(), stateBytes(84, path));
}

// A failure at any file call of the update is reported; the file keeps its path and holds the
// old race number or the new one.
TEST_F(StateContextTest, RaceNumberUpdateReportsAFailureAtEachFileCall) {
    const std::string path = "c:\\indycar\\indy.exe";
    for (platform::FileCall call :
         {platform::FileCall::Open, platform::FileCall::Write, platform::FileCall::Close}) {
        SCOPED_TRACE(static_cast<int>(call));
        folder.writeStateFile(83, path);
        ctx.state.raceNumber = 4;
        bool updated = true;
        {
            const platform::FaultInjection fault(call, 1);
            updated = korvant::writeRaceNumber(ctx);
            EXPECT_TRUE(fault.fired());
        }
        EXPECT_FALSE(updated);
        const std::string bytes = folder.stateFileBytes();
        EXPECT_TRUE(bytes == stateBytes(83, path) || bytes == stateBytes(84, path));
    }
}

// A failure at any step of the update leaves byte 0 old or new (never the path changed) and
// is reported by the result.
TEST_F(StateContextTest, RaceNumberUpdateFailingAtAnyStepIsReported) {
    const std::string path = "c:\\indycar\\indy.exe";
    const auto update = [&] {
        folder.writeStateFile(83, path);
        ctx.state.raceNumber = 4;
        return korvant::writeRaceNumber(ctx);
    };
    const auto steps = testing_support::faultSteps([&] { EXPECT_TRUE(update()); });
    ASSERT_FALSE(steps.empty());
    RecordProperty("faults_injected", static_cast<int>(steps.size()));
    for (const testing_support::FaultStep& step : steps) {
        SCOPED_TRACE(testing_support::describe(step));
        bool result = true;
        folder.writeStateFile(83, path);
        ASSERT_TRUE(testing_support::runWithFault(step, [&] {
            ctx.state.raceNumber = 4;
            result = korvant::writeRaceNumber(ctx);
        }));
        const std::string bytes = folder.stateFileBytes();
        EXPECT_TRUE(bytes == stateBytes(83, path) || bytes == stateBytes(84, path));
        EXPECT_FALSE(result);
    }
}

TEST_F(StateContextTest, RaceNumberUpdateFailsWithoutStateFile) {
    ctx.state.raceNumber = 2;
    EXPECT_FALSE(korvant::writeRaceNumber(ctx));
    EXPECT_FALSE(folder.hasStateFile());
}

TEST(StateFileTest, GameFolderUpToLastSeparator) {
    EXPECT_EQ(korvant::gameFolderOf("c:\\indycar\\indy.exe"), "c:\\indycar\\");
    EXPECT_EQ(korvant::gameFolderOf("/home/ann/ic2/indy.exe"), "\\home\\ann\\ic2\\");
    EXPECT_EQ(korvant::gameFolderOf("c:\\games/ic2\\indy.exe"), "c:\\games\\ic2\\");
    EXPECT_EQ(korvant::gameFolderOf("indy.exe"), "");
}

}  // namespace
}  // namespace season_test
