#include "simulator/carset_refresh.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/fault_seam.h"
#include "platform/folders.h"
#include "sim_fixture.h"
#include "support/environment.h"
#include "testkit/crlf_text.h"

namespace fs = std::filesystem;
using testing_support::isReadOnly;
using testing_support::makeReadOnly;
using testing_support::readFile;
using testing_support::withCrLf;
using testing_support::writeFile;

namespace simulator_test {
namespace {

std::string longLfText() {
    std::string text;
    for (int i = 0; text.size() < 20000; ++i) {
        text += "line " + std::to_string(i) + " of a long batch file\n";
    }
    return text;
}

TEST(CopyRaceFile, CopiesInTheGivenMode) {
    struct Case {
        const char* name;
        std::string source;
        platform::FileMode mode;
        std::string copied;
    };
    const std::string binary("MZ\r\n\x1a\0\xff tail\n", 13);
    const std::vector<Case> cases = {
        {"lf text", "echo one\necho two\n", platform::FileMode::Text, "echo one\r\necho two\r\n"},
        {"cr lf text", "a\r\nb\r\n", platform::FileMode::Text, "a\r\nb\r\n"},
        {"long text", longLfText(), platform::FileMode::Text, withCrLf(longLfText())},
        {"binary", binary, platform::FileMode::Binary, binary},
        {"empty", "", platform::FileMode::Text, ""},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder temp;
        writeFile(temp / "from" / "file.bat", c.source);
        writeFile(temp / "to" / "file.bat", "old content that is longer than some sources\n");
        EXPECT_EQ(simulator::copyRaceFile((temp / "to" / "file.bat").string(),
                                          (temp / "from" / "file.bat").string(), c.mode),
                  0)
            << c.name;
        EXPECT_EQ(readFile(temp / "to" / "file.bat"), c.copied) << c.name;
        EXPECT_FALSE(isReadOnly(temp / "to" / "file.bat")) << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(temp / "to"), fs::directory_iterator()), 1)
            << c.name << ": no temporary file is left";
    }
}

TEST(CopyRaceFile, ReplacesAReadOnlyDestination) {
    testing_support::TempFolder temp;
    writeFile(temp / "new.txt", "new\n");
    writeFile(temp / "to" / "drivers2.txt", "old\r\n");
    makeReadOnly(temp / "to" / "drivers2.txt");
    EXPECT_EQ(simulator::copyRaceFile((temp / "to" / "drivers2.txt").string(),
                                      (temp / "new.txt").string(), platform::FileMode::Text),
              0);
    EXPECT_EQ(readFile(temp / "to" / "drivers2.txt"), "new\r\n");
}

TEST(CopyRaceFile, SourceThatCannotBeOpenedForWritingLeavesTheDestination) {
    testing_support::TempFolder temp;
    writeFile(temp / "to" / "go03.bat", "old\r\n");
    EXPECT_EQ(simulator::copyRaceFile((temp / "to" / "go03.bat").string(),
                                      (temp / "missing.bat").string(), platform::FileMode::Text),
              1);
    writeFile(temp / "go03.bat", "new\n");
    makeReadOnly(temp / "go03.bat");
    EXPECT_EQ(simulator::copyRaceFile((temp / "to" / "go03.bat").string(),
                                      (temp / "go03.bat").string(), platform::FileMode::Text),
              1);
    EXPECT_EQ(readFile(temp / "to" / "go03.bat"), "old\r\n");
}

TEST(CopyRaceFile, DestinationThatCannotBeWrittenKeepsTheOldFile) {
    for (const platform::FileCall call :
         {platform::FileCall::Open, platform::FileCall::Write, platform::FileCall::Sync,
          platform::FileCall::Close, platform::FileCall::Rename, platform::FileCall::FolderSync}) {
        testing_support::TempFolder temp;
        writeFile(temp / "go03.bat", "new\n");
        writeFile(temp / "to" / "go03.bat", "old\r\n");
        // The source is opened first: the failing call is the copy's.
        const long failAt = call == platform::FileCall::Open ? 2 : 1;
        const platform::FaultInjection fault(call, failAt);
        EXPECT_EQ(simulator::copyRaceFile((temp / "to" / "go03.bat").string(),
                                          (temp / "go03.bat").string(), platform::FileMode::Text),
                  1)
            << static_cast<int>(call);
        EXPECT_TRUE(fault.fired()) << static_cast<int>(call);
        EXPECT_EQ(readFile(temp / "to" / "go03.bat"), "old\r\n") << static_cast<int>(call);
        EXPECT_EQ(std::distance(fs::directory_iterator(temp / "to"), fs::directory_iterator()), 1)
            << static_cast<int>(call) << ": no temporary file is left";
    }
}

// The copy's temporary names of old ("go03.$$$"), for each kind of race file.
struct OldTemporary {
    const char* copied;
    const char* temporary;
};
const OldTemporary oldTemporaries[] = {
    {"go03.bat", "go03.$$$"}, {"mip03.exe", "mip03.$$$"}, {"drivers2.txt", "drivers2.$$$"}};

int copyFromScratch(const testing_support::TempFolder& temp, const char* copied) {
    return simulator::copyRaceFile((temp / "to" / copied).string(), (temp / copied).string(),
                                   platform::FileMode::Binary);
}

// Such a name is no file of the program's: a player's read-only file of that name is left as
// it is, and the copy is made all the same.
TEST(CopyRaceFile, APlayersFileAtTheOldTemporaryNameIsLeftAlone) {
    for (const OldTemporary& c : oldTemporaries) {
        testing_support::TempFolder temp;
        writeFile(temp / c.copied, "new\n");
        writeFile(temp / "to" / c.temporary, "the player's own file");
        makeReadOnly(temp / "to" / c.temporary);
        EXPECT_EQ(copyFromScratch(temp, c.copied), 0) << c.copied;
        EXPECT_EQ(readFile(temp / "to" / c.copied), "new\n") << c.copied;
        EXPECT_EQ(readFile(temp / "to" / c.temporary), "the player's own file") << c.copied;
        EXPECT_TRUE(isReadOnly(temp / "to" / c.temporary)) << c.copied;
    }
}

// Nor is a link planted there leading out of the car set.
TEST(CopyRaceFile, ALinkAtTheOldTemporaryNameIsLeftAlone) {
    for (const OldTemporary& c : oldTemporaries) {
        testing_support::TempFolder temp;
        writeFile(temp / c.copied, "new\n");
        writeFile(temp / "outside.txt", "outside the car set");
        fs::create_directory(temp / "to");
        fs::create_symlink(temp / "outside.txt", temp / "to" / c.temporary);
        EXPECT_EQ(copyFromScratch(temp, c.copied), 0) << c.copied;
        EXPECT_EQ(readFile(temp / "to" / c.copied), "new\n") << c.copied;
        EXPECT_TRUE(fs::is_symlink(temp / "to" / c.temporary)) << c.copied;
        EXPECT_EQ(readFile(temp / "outside.txt"), "outside the car set") << c.copied;
    }
}

TEST(CopyRaceFile, AReadThatFailsKeepsTheOldFile) {
    for (const platform::FileMode mode : {platform::FileMode::Text, platform::FileMode::Binary}) {
        testing_support::TempFolder temp;
        writeFile(temp / "drivers2.txt", longLfText());
        writeFile(temp / "to" / "drivers2.txt", "old\r\n");
        const platform::FaultInjection fault(platform::FileCall::Read, 1);
        EXPECT_EQ(simulator::copyRaceFile((temp / "to" / "drivers2.txt").string(),
                                          (temp / "drivers2.txt").string(), mode),
                  1);
        EXPECT_TRUE(fault.fired());
        EXPECT_EQ(readFile(temp / "to" / "drivers2.txt"), "old\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(temp / "to"), fs::directory_iterator()), 1)
            << "no temporary file is left";
    }
}

class CarSetRefresh : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        races = own / "races" / "03";
        // The batch file notes the folder it runs in and that it ran.
        writeFile(races / "go03.bat", "cd > ran.txt\necho race >> ran.txt\n");
        writeFile(races / "mip03.exe", std::string("MZ\r\n\x1a\0binary", 12));
        writeFile(races / "drivers2.txt", "race roster\n");
        makeReadOnly(races / "drivers2.txt");
    }
    void answer(std::string_view keys) { presenter.pushKeys(keys); }

    // Batch files run through the platform's own interpreter.
    const testing_support::EnvironmentVariable noComspec{"COMSPEC", nullptr};
    fs::path races;
};

TEST_F(CarSetRefresh, YesCopiesTheFilesAndRunsTheBatchFileInTheCarSet) {
    answer("Y");
    presenter.pushKey(' ');  // the closing message
    simulator::refreshCarSet(graphics, ctx);

    EXPECT_EQ(readFile(carSet / "go03.bat"), "cd > ran.txt\r\necho race >> ran.txt\r\n");
    EXPECT_EQ(readFile(carSet / "mip03.exe"), readFile(races / "mip03.exe"));
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), "race roster\r\n");
    EXPECT_TRUE(isReadOnly(carSet / "drivers2.txt"));
    EXPECT_TRUE(isReadOnly(races / "drivers2.txt"));
    // The batch runs in drive C: (the game folder), in C:\CARS\WVYDH78.
    EXPECT_EQ(readFile(carSet / "ran.txt"), "C:\\CARS\\WVYDH78\r\nrace \r\n");
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
    EXPECT_EQ(presenter.opens(), 2);
    EXPECT_EQ(presenter.closes(), 1);

    EXPECT_EQ(presenter.boxes(), (std::vector<MessageBoxText>{refreshQuestionBox, patchedBox}));
}

TEST_F(CarSetRefresh, ABatchFileThatNeverEndsIsStoppedAndTheRefreshGoesOn) {
    writeFile(races / "go03.bat", "@echo off\necho started > ran.txt\n:again\ngoto again\n");
    answer("y ");
    simulator::refreshCarSet(graphics, ctx);

    EXPECT_EQ(readFile(carSet / "ran.txt"), "started \r\n");
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
    EXPECT_EQ(presenter.boxes(), (std::vector<MessageBoxText>{refreshQuestionBox, patchedBox}));
}

TEST_F(CarSetRefresh, OtherKeysAskAgainAndNoChangesNothing) {
    const std::string roster = readFile(carSet / "drivers2.txt");
    answer(std::string("x\0Hn", 4));
    simulator::refreshCarSet(graphics, ctx);

    EXPECT_EQ(presenter.pendingKeys(), 0u);
    // x, the extended key's two bytes, then n
    EXPECT_EQ(presenter.boxes(), std::vector<MessageBoxText>(4, refreshQuestionBox));
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), roster);
    EXPECT_FALSE(fs::exists(carSet / "go03.bat"));
    EXPECT_EQ(presenter.opens(), 1);
    EXPECT_EQ(presenter.closes(), 0);
}

TEST_F(CarSetRefresh, ReadOnlyRaceFilesAreSkippedAndTheOldBatchFileRuns) {
    makeReadOnly(races / "go03.bat");
    makeReadOnly(races / "mip03.exe");
    writeFile(carSet / "go03.bat", "echo old > ran.txt\r\n");
    writeFile(carSet / "mip03.exe", "old program");
    answer("y ");
    simulator::refreshCarSet(graphics, ctx);

    EXPECT_EQ(readFile(carSet / "go03.bat"), "echo old > ran.txt\r\n");
    EXPECT_EQ(readFile(carSet / "mip03.exe"), "old program");
    EXPECT_EQ(readFile(carSet / "ran.txt"), "old \r\n");
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), "race roster\r\n");
}

TEST_F(CarSetRefresh, RaceTwelveUsesItsOwnFolderAndNames) {
    ctx.state.raceNumber = 12;
    ctx.state.raceTag = "12";
    writeFile(own / "races" / "12" / "go12.bat", "echo twelve > ran.txt\n");
    writeFile(own / "races" / "12" / "mip12.exe", "program 12");
    writeFile(own / "races" / "12" / "drivers2.txt", "roster 12\n");
    answer("y ");
    simulator::refreshCarSet(graphics, ctx);

    EXPECT_EQ(readFile(carSet / "mip12.exe"), "program 12");
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), "roster 12\r\n");
    EXPECT_EQ(readFile(carSet / "ran.txt"), "twelve \r\n");
    EXPECT_TRUE(isReadOnly(own / "races" / "12" / "drivers2.txt"));
    EXPECT_FALSE(fs::exists(carSet / "go03.bat"));
}

// The race folder path is lower-cased as every race file path is; an own folder spelled in
// capitals on disk is still found, as DOS names are.
TEST_F(CarSetRefresh, OwnFolderInCapitalsStillGivesItsRaceFiles) {
    const fs::path mixed = own / "Season IC2";
    writeFile(mixed / "Races" / "03" / "go03.bat", "echo mixed > ran.txt\n");
    writeFile(mixed / "Races" / "03" / "mip03.exe", "mixed program");
    writeFile(mixed / "Races" / "03" / "drivers2.txt", "mixed roster\n");
    ctx.state.ownFolder = mixed.string();
    answer("y ");
    simulator::refreshCarSet(graphics, ctx);

    EXPECT_EQ(readFile(carSet / "mip03.exe"), "mixed program");
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), "mixed roster\r\n");
    EXPECT_EQ(readFile(carSet / "ran.txt"), "mixed \r\n");
}

TEST_F(CarSetRefresh, MissingRaceFilesStillEndWithTheClosingMessage) {
    makeReadOnly(races / "drivers2.txt", false);  // Windows removes no read-only file
    fs::remove_all(own / "races");
    const std::string roster = readFile(carSet / "drivers2.txt");
    answer("Y ");
    simulator::refreshCarSet(graphics, ctx);
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), roster);
    EXPECT_TRUE(isReadOnly(carSet / "drivers2.txt"));
    EXPECT_EQ(presenter.boxes(), (std::vector<MessageBoxText>{refreshQuestionBox, patchedBox}));
}

}  // namespace
}  // namespace simulator_test
