/*
 * Tests the copying of a race's batch file, program and roster into the car set, first one file at
 * a time and then as the whole refresh. The CopyRaceFile tests go through copyBelow, which
 * confines the source to a scratch folder and commits the copy as a transaction. The CarSetRefresh
 * tests queue the player's keys, call refreshCarSet, then compare the boxes the presenter recorded
 * and the files left in the car set. HostileRaceFolder starts from the same season and replaces
 * race files with links, oversized files or folders, or makes single file calls fail, to check
 * that a refusal is told and the old files stay.
 */
#include "simulator/carset_refresh.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/fault_seam.h"
#include "platform/folders.h"
#include "sim_fixture.h"
#include "store/transaction.h"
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

// Adds whole LF-ended lines until the text has at least 20000 bytes: 671 lines, 20020 bytes. The
// result is the same on each call, so a test can call it once for the source and again for the
// expected copy.
std::string longLfText() {
    std::string text;
    for (int i = 0; text.size() < 20000; ++i) {
        text += "line " + std::to_string(i) + " of a long batch file\n";
    }
    return text;
}

// Copies `source`, a path below the scratch folder (the season folder's tree), to `destination`
// with the kind of a race program (a roster when `roster`).
simulator::RaceFileCopy copyBelow(const testing_support::TempFolder& temp,
                                  const fs::path& destination,
                                  const platform::ConfinedTree::Path& source,
                                  platform::FileMode mode, bool roster = false) {
    const std::optional<platform::ConfinedTree> tree =
        platform::ConfinedTree::open(temp.path().string());
    EXPECT_TRUE(tree.has_value());
    // The copy as one change of the scratch folder, committed at once.
    store::Transaction change(temp.path().string(), "copy");
    // The source is given as path parts below the tree, while the destination is a full path. The
    // size limit is the race program's for whatever file a test copies.
    simulator::RaceFileCopy copy =
        simulator::copyRaceFile(change, destination.string(), *tree, source,
                                {mode, simulator::raceProgramSizeLimit, roster});
    // A skipped or refused source leaves nothing to commit, so its outcome goes back to the test
    // as it is.
    if (copy.outcome == simulator::RaceFileCopy::Outcome::Copied) {
        // A failure may show up only at the commit. It is turned into DestinationFailed with the
        // commit's reason, so a test checks one outcome whether the staging or the commit failed.
        if (const store::CommitResult done = change.commit(); !done.ok()) {
            copy.outcome = simulator::RaceFileCopy::Outcome::DestinationFailed;
            copy.reason = done.status.reason();
        }
    }
    return copy;
}

TEST(CopyRaceFile, CopiesInTheGivenMode) {
    struct Case {
        const char* name;
        std::string source;
        platform::FileMode mode;
        std::string copied;
    };
    // The length is given because the literal holds a NUL: without it the string would end after
    // \x1a. The lone LF at the end would become CR LF in text mode, so a copy in the wrong mode
    // shows.
    const std::string binary("MZ\r\n\x1a\0\xff tail\n", 13);
    // In text mode a lone LF becomes CR LF, but an LF that already follows a CR is left alone:
    // "a\r\nb\r\n" must not come out with doubled CRs. The long text adds one CR for each of its
    // 671 lines.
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
        // The old content is longer than the short sources, so a copy that wrote over it without
        // cutting it off would leave a tail that the comparison finds.
        writeFile(temp / "to" / "file.bat", "old content that is longer than some sources\n");
        EXPECT_EQ(copyBelow(temp, temp / "to" / "file.bat", {"from", "file.bat"}, c.mode).status(),
                  0)
            << c.name;
        EXPECT_EQ(readFile(temp / "to" / "file.bat"), c.copied) << c.name;
        EXPECT_FALSE(isReadOnly(temp / "to" / "file.bat")) << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(temp / "to"), fs::directory_iterator()), 1)
            << c.name << ": no temporary file is left";
    }
}

// The read-only mark on the old file must not stop the copy. The four bytes of "new\n" arrive as
// five, since the copy is made in text mode.
TEST(CopyRaceFile, ReplacesAReadOnlyDestination) {
    testing_support::TempFolder temp;
    writeFile(temp / "new.txt", "new\n");
    writeFile(temp / "to" / "drivers2.txt", "old\r\n");
    makeReadOnly(temp / "to" / "drivers2.txt");
    EXPECT_EQ(copyBelow(temp, temp / "to" / "drivers2.txt", {"new.txt"}, platform::FileMode::Text)
                  .status(),
              0);
    EXPECT_EQ(readFile(temp / "to" / "drivers2.txt"), "new\r\n");
}

// A missing source and a read-only one both give Skipped, which is neither a refusal nor a
// failure. The destination is read once at the end, after both attempts.
TEST(CopyRaceFile, SourceThatCannotBeOpenedForWritingLeavesTheDestination) {
    testing_support::TempFolder temp;
    writeFile(temp / "to" / "go03.bat", "old\r\n");
    EXPECT_EQ(copyBelow(temp, temp / "to" / "go03.bat", {"missing.bat"}, platform::FileMode::Text)
                  .outcome,
              simulator::RaceFileCopy::Outcome::Skipped);
    writeFile(temp / "go03.bat", "new\n");
    makeReadOnly(temp / "go03.bat");
    EXPECT_EQ(
        copyBelow(temp, temp / "to" / "go03.bat", {"go03.bat"}, platform::FileMode::Text).outcome,
        simulator::RaceFileCopy::Outcome::Skipped);
    EXPECT_EQ(readFile(temp / "to" / "go03.bat"), "old\r\n");
}

// Makes one kind of file call fail per round. Whichever step of the write breaks, FolderSync
// included, the destination must still hold its old bytes and have no other file beside it.
TEST(CopyRaceFile, DestinationThatCannotBeWrittenKeepsTheOldFile) {
    for (const platform::FileCall call :
         {platform::FileCall::Open, platform::FileCall::Write, platform::FileCall::Sync,
          platform::FileCall::Close, platform::FileCall::Rename, platform::FileCall::FolderSync}) {
        testing_support::TempFolder temp;
        writeFile(temp / "go03.bat", "new\n");
        writeFile(temp / "to" / "go03.bat", "old\r\n");
        // The source is opened and closed first: the failing call is the copy's.
        const long failAt =
            call == platform::FileCall::Open || call == platform::FileCall::Close ? 2 : 1;
        // Set up only after both files are written, so that the test's own preparation does not
        // use up the call count.
        const platform::FaultInjection fault(call, failAt);
        EXPECT_EQ(copyBelow(temp, temp / "to" / "go03.bat", {"go03.bat"}, platform::FileMode::Text)
                      .outcome,
                  simulator::RaceFileCopy::Outcome::DestinationFailed)
            << static_cast<int>(call);
        // Shows that the failure came from the injected call: a count the copy never reached would
        // leave the fault unfired.
        EXPECT_TRUE(fault.fired()) << static_cast<int>(call);
        EXPECT_EQ(readFile(temp / "to" / "go03.bat"), "old\r\n") << static_cast<int>(call);
        EXPECT_EQ(std::distance(fs::directory_iterator(temp / "to"), fs::directory_iterator()), 1)
            << static_cast<int>(call) << ": no temporary file is left";
    }
}

// The copy's temporary names of old ("go03.$$$"), for each kind of race file.
struct OldTemporary {
    // The race file's name, used both for the source in the scratch folder and for the destination
    // in "to".
    const char* copied;
    const char* temporary;
};
const OldTemporary oldTemporaries[] = {
    {"go03.bat", "go03.$$$"}, {"mip03.exe", "mip03.$$$"}, {"drivers2.txt", "drivers2.$$$"}};

// Copies in binary mode, so the tests below expect "new\n" back unchanged, with no CR added.
int copyFromScratch(const testing_support::TempFolder& temp, const char* copied) {
    return copyBelow(temp, temp / "to" / copied, {copied}, platform::FileMode::Binary).status();
}

// Such a name is no file of the program's: a player's read-only file of that name is left as
// it is, and the copy is made all the same.
TEST(CopyRaceFile, APlayersFileAtTheOldTemporaryNameIsLeftAlone) {
    for (const OldTemporary& c : oldTemporaries) {
        testing_support::TempFolder temp;
        writeFile(temp / c.copied, "new\n");
        writeFile(temp / "to" / c.temporary, "the player's own file");
        // Read-only as well, so the test also notices a copy that clears the mark in order to
        // replace or delete the file.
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
        // The folder is made by hand because create_symlink does not create the folders above the
        // link.
        fs::create_directory(temp / "to");
        fs::create_symlink(temp / "outside.txt", temp / "to" / c.temporary);
        EXPECT_EQ(copyFromScratch(temp, c.copied), 0) << c.copied;
        EXPECT_EQ(readFile(temp / "to" / c.copied), "new\n") << c.copied;
        // The link itself must survive, and the check on the next line shows that nothing was
        // written through it to its target.
        EXPECT_TRUE(fs::is_symlink(temp / "to" / c.temporary)) << c.copied;
        EXPECT_EQ(readFile(temp / "outside.txt"), "outside the car set") << c.copied;
    }
}

// With the very first read failing, the outcome is SourceRefused and not DestinationFailed: the
// fault lies with the source. Both modes are tried, and neither may leave a half-written file in
// "to".
TEST(CopyRaceFile, AReadThatFailsKeepsTheOldFile) {
    for (const platform::FileMode mode : {platform::FileMode::Text, platform::FileMode::Binary}) {
        testing_support::TempFolder temp;
        writeFile(temp / "drivers2.txt", longLfText());
        writeFile(temp / "to" / "drivers2.txt", "old\r\n");
        const platform::FaultInjection fault(platform::FileCall::Read, 1);
        EXPECT_EQ(copyBelow(temp, temp / "to" / "drivers2.txt", {"drivers2.txt"}, mode).outcome,
                  simulator::RaceFileCopy::Outcome::SourceRefused);
        EXPECT_TRUE(fault.fired());
        EXPECT_EQ(readFile(temp / "to" / "drivers2.txt"), "old\r\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(temp / "to"), fs::directory_iterator()), 1)
            << "no temporary file is left";
    }
}

class CarSetRefresh : public SessionTest {
protected:
    // Lays out race 03 in the own folder: a batch file and a roster with LF line ends, which the
    // refresh must turn into CR LF, and a program with a NUL and a \x1a that must come through
    // byte for byte.
    void SetUp() override {
        SessionTest::SetUp();
        races = own / "races" / "03";
        // The batch file notes the folder it runs in and that it ran.
        writeFile(races / "go03.bat", "cd > ran.txt\necho race >> ran.txt\n");
        // Twelve bytes, counted by hand because of the NUL in the middle.
        writeFile(races / "mip03.exe", std::string("MZ\r\n\x1a\0binary", 12));
        writeFile(races / "drivers2.txt", "race roster\n");
        // A read-only batch file or program is skipped by the refresh, but a read-only roster is
        // still copied, so this mark does not keep the roster out of the car set.
        makeReadOnly(races / "drivers2.txt");
    }
    // Queues keys before the refresh runs, since refreshCarSet returns only when the dialog is
    // over. A string_view keeps a NUL inside the keys, which an extended key needs.
    void answer(std::string_view keys) { presenter.pushKeys(keys); }

    // Batch files run through the platform's own interpreter.
    const testing_support::EnvironmentVariable noComspec{"COMSPEC", nullptr};
    // The folder of race 03 below the own folder; tests change its files before they call the
    // refresh.
    fs::path races;
};

TEST_F(CarSetRefresh, YesCopiesTheFilesAndRunsTheBatchFileInTheCarSet) {
    answer("Y");
    presenter.pushKey(' ');  // the closing message
    simulator::refreshCarSet(graphics, ctx);

    EXPECT_EQ(readFile(carSet / "go03.bat"), "cd > ran.txt\r\necho race >> ran.txt\r\n");
    EXPECT_EQ(readFile(carSet / "mip03.exe"), readFile(races / "mip03.exe"));
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), "race roster\r\n");
    // The roster is left read-only in the car set, unlike the program and the batch file, for
    // which no such mark is expected.
    EXPECT_TRUE(isReadOnly(carSet / "drivers2.txt"));
    EXPECT_TRUE(isReadOnly(races / "drivers2.txt"));
    // The batch runs in drive C: (the game folder), in C:\CARS\WVYDH78.
    EXPECT_EQ(readFile(carSet / "ran.txt"), "C:\\CARS\\WVYDH78\r\nrace \r\n");
    // The batch file ran in the car set, so the refresh has to bring the process back to the own
    // folder afterwards.
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
    // The screen is closed once for the batch run and opened again after it. When the player says
    // no, the counts stay at 1 and 0.
    EXPECT_EQ(presenter.opens(), 2);
    EXPECT_EQ(presenter.closes(), 1);

    EXPECT_EQ(presenter.boxes(), (std::vector<MessageBoxText>{refreshQuestionBox, patchedBox}));
}

// The batch file jumps back to its own label for ever. The run must be cut off, what it wrote
// before the loop must stay, and the closing message must come as after a normal run.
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
    // Four keys with the length given, because the second is a NUL. The question is shown once and
    // again after x, after the NUL and after H, which makes four boxes; n then ends it.
    answer(std::string("x\0Hn", 4));
    simulator::refreshCarSet(graphics, ctx);

    EXPECT_EQ(presenter.pendingKeys(), 0u);
    // x, the extended key's two bytes, then n
    EXPECT_EQ(presenter.boxes(), std::vector<MessageBoxText>(4, refreshQuestionBox));
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), roster);
    EXPECT_FALSE(fs::exists(carSet / "go03.bat"));
    // Nothing was run, so the screen was never closed and opened again.
    EXPECT_EQ(presenter.opens(), 1);
    EXPECT_EQ(presenter.closes(), 0);
}

// Skipped files leave the car set's older ones in place, and the batch run then uses the old
// go03.bat: "old " in ran.txt proves which one ran. The space before > belongs to the echoed text.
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
    // The number and the tag are set together, as both describe the same race; the refresh must
    // then look for folder 12, go12.bat and mip12.exe.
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
    // The test wrote this roster writable, so the mark comes from the refresh: it makes the race
    // folder's roster read-only along with the copy.
    EXPECT_TRUE(isReadOnly(own / "races" / "12" / "drivers2.txt"));
    // Race 03 still has its files in the own folder, so this shows that only the current race's
    // files are taken.
    EXPECT_FALSE(fs::exists(carSet / "go03.bat"));
}

// The race folder path is lower-cased as every race file path is; an own folder spelled in
// capitals on disk is still found, as DOS names are.
TEST_F(CarSetRefresh, OwnFolderInCapitalsStillGivesItsRaceFiles) {
    const fs::path mixed = own / "Season IC2";
    writeFile(mixed / "Races" / "03" / "go03.bat", "echo mixed > ran.txt\n");
    writeFile(mixed / "Races" / "03" / "mip03.exe", "mixed program");
    writeFile(mixed / "Races" / "03" / "drivers2.txt", "mixed roster\n");
    // Only the state's own folder changes. The race files of the fixture are still in the usual
    // place, and the different contents here show which folder was read.
    ctx.state.ownFolder = mixed.string();
    answer("y ");
    simulator::refreshCarSet(graphics, ctx);

    EXPECT_EQ(readFile(carSet / "mip03.exe"), "mixed program");
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), "mixed roster\r\n");
    EXPECT_EQ(readFile(carSet / "ran.txt"), "mixed \r\n");
}

TEST_F(CarSetRefresh, MissingRaceFilesStillEndWithTheClosingMessage) {
    makeReadOnly(races / "drivers2.txt", false);  // Windows removes no read-only file
    // With the whole races folder gone, each file counts as missing. That is not a failure: no
    // warning box comes up, and the usual closing message follows the question.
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

namespace simulator_test {
namespace {

// The closing message after the player chose to go on without a refused file. It differs from
// patchedBox, so a test can tell a full patch from a partial one.
const MessageBoxText patchedWithoutBox =
    messageBox("Message !!!", 0, "Carset was patched without the race files named before",
               "Please report if any car painjobs are incorrect", "Press any key to continue");

// Builds the warning expected for one refused file. The path is made from the same state the
// refresh gets, so it follows the race number.
MessageBoxText refusedBox(const korvant::SeasonState& state, const std::string& name,
                          const std::string& reason) {
    return messageBox("Warning !!", 4, "This race file could not be copied into the carset:",
                      korvant::raceFolderPath(state, state.raceNumber) + name, "Reason: " + reason,
                      "Press 'y' to go on without it, any other key to stop the patch");
}

// Race folders come from other players: what one holds must not reach outside the season.
class HostileRaceFolder : public CarSetRefresh {
protected:
    // Gives the car set an older program, so a refused copy can be told from a successful one, and
    // makes the race roster writable, so a test can replace it and notice if the refresh marks it
    // read-only.
    void SetUp() override {
        CarSetRefresh::SetUp();
        writeFile(temp / "player.txt", "the player's own notes\n");
        writeFile(carSet / "mip03.exe", "last race's program");
        makeReadOnly(races / "drivers2.txt", false);
        oldRoster = readFile(carSet / "drivers2.txt");
    }
    // The car set's roster before any refresh: the expected content after a refusal, and what the
    // loops below write back between runs.
    std::string oldRoster;
};

TEST_F(HostileRaceFolder, AFileThatIsNoPlainFileOfTheSeasonIsRefusedAndNamed) {
    struct Case {
        const char* name;
        std::string file;  // the race file made hostile
        // A plain function pointer, so the lambdas below cannot capture anything; the folders and
        // the file name come in as arguments instead.
        void (*make)(const fs::path& races, const fs::path& temp, const std::string& file);
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"roster linked to a player's file", "drivers2.txt",
         [](const fs::path& r, const fs::path& t, const std::string& f) {
             // The plain file has to go first: create_symlink fails when the name is already
             // taken.
             fs::remove(r / f);
             fs::create_symlink(t / "player.txt", r / f);
         },
         "it is a link, and a race file must be a plain file"},
        {"program linked to /etc/passwd", "mip03.exe",
         [](const fs::path& r, const fs::path&, const std::string& f) {
             fs::remove(r / f);
             fs::create_symlink("/etc/passwd", r / f);
         },
         "it is a link, and a race file must be a plain file"},
        {"sparse program of 2 GB", "mip03.exe",
         [](const fs::path& r, const fs::path&, const std::string& f) {
             // 2147483648 bytes, far above the 16 MB limit, without writing that much data where
             // the file system supports sparse files. The ull suffix matters, as the product does
             // not fit a 32-bit int.
             fs::resize_file(r / f, 2ull * 1024 * 1024 * 1024);
         },
         "it is larger than 16 MB"},
#ifndef _WIN32
        {"batch file as a FIFO", "go03.bat",
         [](const fs::path& r, const fs::path&, const std::string& f) {
             fs::remove(r / f);
             // An ordinary open for reading waits on a FIFO until someone writes to it, so a
             // refresh that opened it that way would hang here instead of refusing it.
             ASSERT_EQ(::mkfifo((r / f).c_str(), 0644), 0);
         },
         "it is not a plain file (a folder, a device or a FIFO)"},
#endif
        {"roster as a folder", "drivers2.txt",
         [](const fs::path& r, const fs::path&, const std::string& f) {
             fs::remove(r / f);
             fs::create_directory(r / f);
         },
         "it is not a plain file (a folder, a device or a FIFO)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the case before showed, so that the boxes compared below belong to this case
        // alone.
        presenter.screens.clear();
        // The case before may have left a race file read-only: writable again first, so that
        // the fresh files are written for any user, root or not.
        for (const char* name : {"go03.bat", "mip03.exe", "drivers2.txt"}) {
            // symlink_status looks at the name itself and does not follow a link, so the mark is
            // changed only on a plain file of the race folder.
            if (fs::is_regular_file(fs::symlink_status(races / name))) {
                makeReadOnly(races / name, false);
            }
        }
        writeFile(races / "go03.bat", "cd > ran.txt\n");
        writeFile(races / "mip03.exe", "race program");
        writeFile(races / "drivers2.txt", "race roster\n");
        // The refresh leaves the car set's roster read-only, so it is unlocked, reset to the old
        // content and locked again.
        makeReadOnly(carSet / "drivers2.txt", false);
        writeFile(carSet / "drivers2.txt", oldRoster);
        makeReadOnly(carSet / "drivers2.txt");
        writeFile(carSet / "mip03.exe", "last race's program");
        fs::remove(carSet / "go03.bat");
        fs::remove(carSet / "ran.txt");
        // Comes last, once all three race files are fresh, so exactly one of them is hostile in
        // each case.
        c.make(races, temp.path(), c.file);

        answer("yy ");  // yes to the refresh, go on after the failure, the closing message
        simulator::refreshCarSet(graphics, ctx);

        EXPECT_EQ(
            presenter.boxes(),
            (std::vector<MessageBoxText>{
                refreshQuestionBox, refusedBox(ctx.state, c.file, c.reason), patchedWithoutBox}));
        EXPECT_EQ(readFile(temp / "player.txt"), "the player's own notes\n");
        // The refresh marks the race folder's roster read-only, and through a link that mark would
        // land on the player's file.
        EXPECT_FALSE(isReadOnly(temp / "player.txt"));
        // The refused file keeps the car set's own; the others are copied.
        EXPECT_EQ(readFile(carSet / "drivers2.txt"),
                  c.file == "drivers2.txt" ? oldRoster : "race roster\r\n");
        EXPECT_TRUE(isReadOnly(carSet / "drivers2.txt"));
        EXPECT_EQ(readFile(carSet / "mip03.exe"),
                  c.file == "mip03.exe" ? "last race's program" : "race program");
        // The car set had no batch file when the case began, so one is there afterwards only if
        // this run copied it.
        EXPECT_EQ(fs::exists(carSet / "go03.bat"), c.file != "go03.bat");
        // Removes the hostile entry before the next case writes a fresh file there: writing
        // through a leftover link would change its target. remove_all deletes a link and not what
        // it points to, and it also copes with the folder case.
        fs::remove_all(races / c.file);
    }
}

TEST_F(HostileRaceFolder, ARaceFolderLinkedOutOfTheSeasonGivesNothing) {
    // The race files stay intact and plain, but their folder now lies outside the season and is
    // reached only through a link.
    fs::rename(races, temp / "elsewhere");
    fs::create_symlink(temp / "elsewhere", races);
    // Five keys for five boxes: yes to the question, go on after each of the three refused files,
    // and a space for the closing message.
    answer("yyyy ");
    simulator::refreshCarSet(graphics, ctx);

    const std::string reason = "its folder leads out of the season folder";
    EXPECT_EQ(presenter.boxes(),
              (std::vector<MessageBoxText>{
                  refreshQuestionBox, refusedBox(ctx.state, "go03.bat", reason),
                  refusedBox(ctx.state, "mip03.exe", reason),
                  refusedBox(ctx.state, "drivers2.txt", reason), patchedWithoutBox}));
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), oldRoster);
    EXPECT_EQ(readFile(carSet / "mip03.exe"), "last race's program");
    EXPECT_FALSE(fs::exists(carSet / "go03.bat"));
    // A refused roster must not be marked either: it was writable before the refresh and has to
    // stay so outside the season.
    EXPECT_FALSE(isReadOnly(temp / "elsewhere" / "drivers2.txt"));
}

// The n answers the warning about mip03.exe. The roster, which comes after the program, is then
// not copied, no batch file runs, and no closing message of either kind is shown.
TEST_F(HostileRaceFolder, StoppingAtAFailureRunsNoBatchFileAndClaimsNothing) {
    fs::remove(races / "mip03.exe");
    fs::create_symlink("/etc/passwd", races / "mip03.exe");
    answer("yn");
    simulator::refreshCarSet(graphics, ctx);

    EXPECT_EQ(
        presenter.boxes(),
        (std::vector<MessageBoxText>{
            refreshQuestionBox, refusedBox(ctx.state, "mip03.exe",
                                           "it is a link, and a race file must be a plain file")}));
    EXPECT_FALSE(fs::exists(carSet / "ran.txt"));
    EXPECT_EQ(readFile(carSet / "mip03.exe"), "last race's program");
    EXPECT_EQ(readFile(carSet / "drivers2.txt"), oldRoster);
    // The screen is closed only for a batch run, so zero closes confirms that none was started.
    EXPECT_EQ(presenter.closes(), 0);
}

// One failed call anywhere in the copies: either the refresh completed and says so, or a box
// named the failure and "patched with current race data" is never shown.
TEST_F(HostileRaceFolder, AFailedCallIsNeverReportedAsAPatch) {
    const std::vector<platform::FileCall> calls = {
        platform::FileCall::Open, platform::FileCall::Read,       platform::FileCall::Write,
        platform::FileCall::Sync, platform::FileCall::Close,      platform::FileCall::Rename,
        platform::FileCall::Stat, platform::FileCall::Attributes, platform::FileCall::FolderSync,
        platform::FileCall::Fstat};
    // Counts the runs in which a failure was shown to the player, over all kinds of call.
    int toldRuns = 0;
    for (const platform::FileCall call : calls) {
        // Fails the first call of this kind, then the second, and so on, with no upper limit. If a
        // refresh made five such calls, rounds 1 to 5 would fire and round 6 would not, which ends
        // the loop.
        for (long at = 1;; ++at) {
            SCOPED_TRACE(testing::Message()
                         << "call kind " << static_cast<int>(call) << " #" << at);
            presenter.screens.clear();
            // The car set is put back before the fault is set up, so these calls neither count
            // towards it nor fail.
            makeReadOnly(carSet / "drivers2.txt", false);
            writeFile(carSet / "drivers2.txt", oldRoster);
            makeReadOnly(carSet / "drivers2.txt");
            writeFile(carSet / "mip03.exe", "last race's program");
            fs::remove(carSet / "go03.bat");
            bool fired = false;
            {
                // Lives only in this block, so the fault is gone before the checks below read
                // files and before the next round resets them.
                const platform::FaultInjection fault(call, at);
                // yes to the refresh, go on after any failure, the closing message
                presenter.onKey = [this] {
                    if (presenter.pendingKeys() == 0) {
                        presenter.pushKey('y');
                    }
                };
                simulator::refreshCarSet(graphics, ctx);
                fired = fault.fired();
                presenter.onKey = nullptr;
            }
            const std::vector<MessageBoxText> boxes = presenter.boxes();
            // Matches the full box, so the closing message for a patch without some files does not
            // count as a claim.
            const bool claimed = std::find(boxes.begin(), boxes.end(), patchedBox) != boxes.end();
            const bool told = std::any_of(boxes.begin(), boxes.end(), [](const MessageBoxText& b) {
                return b.title == "Warning !!";
            });
            // The refresh made fewer calls of this kind than the round number, so nothing failed.
            // Such a run must claim the patch, and the sweep moves on to the next kind.
            if (!fired) {
                EXPECT_TRUE(claimed);
                break;
            }
            // Exactly one of the two must hold: a run that shows both a warning and the claim
            // fails here, and so does one that shows neither.
            EXPECT_NE(claimed, told);
            toldRuns += told ? 1 : 0;
            // Some failed calls do no harm and the refresh still claims success; the roster and
            // the program must then really be in the car set.
            if (claimed) {
                EXPECT_EQ(readFile(carSet / "drivers2.txt"), "race roster\r\n");
                EXPECT_EQ(readFile(carSet / "mip03.exe"), readFile(races / "mip03.exe"));
            }
        }
    }
    // Guards the sweep itself: if the faults hardly ever led to a warning, the checks above could
    // pass without having tested the copies.
    EXPECT_GT(toldRuns, 10) << "the sweep reaches the copies' calls";
}

}  // namespace
}  // namespace simulator_test
