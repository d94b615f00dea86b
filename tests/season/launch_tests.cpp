// How korvant is started: the season-folder check before anything is written, the demo laid
// out from the staged demo files and the stand-in, the season folder remembered for the
// desktop entry and the box that offers the demo when there is none. Whole in-process runs
// with the recording presenter; the user's folders are temporary folders of the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/fault_seam.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/host_kind.h"
#include "platform/text.h"
#include "platform/user_folders.h"
#include "season/demo_layout.h"
#include "season/launch.h"
#include "season_folder.h"
#include "store/last_season.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;
using testing_support::isReadOnly;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// Both the installation of a run and stagedSources() start from this folder, so a lay-out is
// compared with the very files it was made from.
const std::string programFolder = KORVANT_PROGRAM_FOLDER;

// The folder names of a run: the user's configuration and data folders below the test's.
struct UserFolders {
    // Must stay declared before installation: members are initialised in this order, and
    // installation builds its folder names from temp.path().
    TempFolder temp;
    // These are names only. Neither folder is created here, so a test can tell from their presence
    // what a run has written.
    korvant::Installation installation{programFolder, (temp.path() / "config").string(),
                                       (temp.path() / "data").string()};
    // The place serveDemo uses when it is given an empty folder name, and where an accepted offer
    // puts the demo.
    std::string demoFolder() const { return installation.dataFolder + "/korvant/demo"; }
};

// Every file below a folder, as relative paths.
std::vector<std::string> filesBelow(const fs::path& folder) {
    std::vector<std::string> files;
    // The iterator yields folders as well as files, so even a new empty folder shows up in a
    // comparison.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files.push_back(fs::relative(entry.path(), folder).string());
    }
    // Directory iteration has no fixed order; without the sort two listings of the same folder
    // could differ.
    std::sort(files.begin(), files.end());
    return files;
}

struct RunOutput {
    // Stays -1 when the launch function threw instead of returning, so a check of the status fails
    // too.
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs one of the launch functions with stdout and stderr captured.
template <typename Launch>
RunOutput captured(Launch launch) {
    RunOutput run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The exception has to be caught here: the two captures below must still be ended, because
    // googletest allows only one capturer of each stream at a time and the next test would abort.
    try {
        run.status = launch();
    } catch (const screen::KeyScriptExhausted&) {
        // A non-fatal failure, so that the function goes on to collect the output and the caller
        // can still show it.
        ADD_FAILURE() << "korvant waited for a key after the script ran out";
    }
    run.output = testing::internal::GetCapturedStdout();
    run.errors = testing::internal::GetCapturedStderr();
    return run;
}

// --- the season-folder check ----------------------------------------------------------------

struct FolderCase {
    // Becomes the last part of the test's name, so it has to be unique within its suite and made
    // of letters, digits or underscores.
    std::string label;
    std::vector<std::pair<std::string, std::string>> files;  // relative name, bytes
    // Left empty for a refused folder, whose box is written out in the test because it names the
    // temporary folder.
    MessageBoxText firstBox;                                 // of a folder korvant takes
    bool refused;
};

// The car-set refresh's question: the first box of a season korvant served.
const MessageBoxText refreshQuestion =
    messageBox("Question !!!", 0, "Would you like to run patch to update carset",
               "with all the cars painting and 'drivers2.txt' values ?", "Select (Y=yes or N=no)",
               "WARNING: if you select NO - the standings may be incorrect !!!");

// Found by googletest through the argument's namespace; a failing case is then shown by its label
// instead of a dump of its bytes.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.label;
}

class SeasonFolderCheckTest : public testing::TestWithParam<FolderCase> {};

// One body serves both outcomes. A refused folder must give exactly one box, one line on stderr,
// status 1 and an unchanged listing; a folder that is taken only has to reach its expected first
// box.
TEST_P(SeasonFolderCheckTest, RefusesAFolderWithoutSeasonFilesBeforeWritingThere) {
    const FolderCase& c = GetParam();
    SeasonFolder folder;
    for (const auto& [name, bytes] : c.files) {
        writeFile(folder / name, bytes);
    }
    // Taken after the case's files are written and before the run, so that any entry the run adds
    // or removes, a lock file included, makes the later comparison fail.
    const std::vector<std::string> before = filesBelow(folder.root());
    // Enter at the path prompt (no such file), then ESC: the first start leaves.
    folder.presenter.pushKeys("\r\x1b");

    testing::internal::CaptureStderr();
    const RunResult result = folder.run();
    const std::string errors = testing::internal::GetCapturedStderr();

    const std::vector<MessageBoxText> boxes = folder.presenter.boxes();
    if (c.refused) {
        EXPECT_EQ(result.status, 1);
        // The whole list is compared, not just its first element: a second box after the refusal
        // would mean that the start went on.
        EXPECT_EQ(boxes,
                  std::vector<MessageBoxText>{messageBox(
                      "Error !!!", screen::red, "This folder is not a season folder of korvant:",
                      folder.root().string(), "It holds neither 'korvant.cal' nor 'korvant.ini' !",
                      "Press any key to exit, and start korvant in a season folder !")});
        EXPECT_EQ(errors, "korvant: " + folder.root().string() +
                              " is not a season folder: it holds neither korvant.cal nor "
                              "korvant.ini\n");
        EXPECT_EQ(filesBelow(folder.root()), before) << "something was written there";
    } else {
        EXPECT_EQ(errors.find("not a season folder"), std::string::npos);
        // Fatal, because the next line reads the first element.
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0], c.firstBox);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SeasonFolderCheckTest,
    testing::Values(FolderCase{"Empty", {}, {}, true},
                    FolderCase{"RacesButNoSeasonFiles",
                               {{"races/01/01qual.txt", "x\r\n"}, {"KORVANT.TXT", "notes\r\n"}},
                               {},
                               true},
                    // A calendar alone is a new season: the first start asks for the simulator's
                    // path (Enter: an empty path, which names no file).
                    FolderCase{"CalendarOnly",
                               {{"korvant.cal", "1\r\n title\r\n"}},
                               messageBox("Error !!!", screen::red,
                                          "The following file was not found in your system", "",
                                          "Press any key or press ESCAPE to exit"),
                               false},
                    // A state file alone is a season too; this one is damaged and said to be.
                    FolderCase{
                        "StateFileOnly",
                        {{"korvant.ini", "Q"}},
                        messageBox("Error !!!", 0, "'Korvant.ini' file is probably damaged !!!",
                                   "The size of this file is illegal !",
                                   "Press any key to exit, and correct this error !"),
                        false}),
    [](const auto& info) { return info.param.label; });

// A plain TEST may share the name of the parameterised fixture: those tests are registered under
// the prefix Folders/, so the two suites stay apart.
TEST(SeasonFolderCheckTest, AFolderThatIsNotThereIsRefusedTheSameWay) {
    UserFolders user;
    RecordingPresenter presenter;
    testing_support::FakeClock clock;
    // One key for the one box. If the refusal led on to another question, the script would run out
    // and captured() would report it.
    presenter.pushKeys(" ");
    const std::string missing = (user.temp / "no-such-season").string();

    const RunOutput run = captured(
        [&] { return korvant::serveSeasonFolder(user.installation, missing, presenter, clock); });

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "korvant: " + missing +
                              " is not a season folder: it holds neither korvant.cal nor "
                              "korvant.ini\n");
    const std::vector<MessageBoxText> boxes = presenter.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].lines[0], "This folder is not a season folder of korvant:");
    EXPECT_EQ(boxes[0].lines[1], missing);
    // The refusal has to close the presenter again before serveSeasonFolder returns.
    EXPECT_FALSE(presenter.isOpen());
    // Looking for the season files must not create the folder that was asked for.
    EXPECT_FALSE(fs::exists(missing));
    // A refused folder is not remembered; otherwise the next desktop start would go back to it.
    EXPECT_EQ(store::readLastSeason(user.installation.configFolder), std::nullopt);
}

// --- the demo lay-out -----------------------------------------------------------------------

korvant::DemoSources stagedSources() {
    // Returned by value, so a test can point its own copy at another folder without touching the
    // others.
    return korvant::installedDemoSources(programFolder);
}

// Gives CR LF line ends whether the staged file has LF or CR LF: carriage returns in the input are
// dropped and one is put before each line feed. For example "a\r\nb\n" becomes "a\r\nb\r\n".
std::string dosText(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        if (c == '\n') {
            text += '\r';
        }
        if (c != '\r') {
            text += c;
        }
    }
    return text;
}

TEST(DemoLayoutTest, LaysOutTheSeasonAndTheSimulatorFolders) {
    TempFolder temp;
    const korvant::DemoSources sources = stagedSources();
    const fs::path demo = temp / "demo";

    const korvant::DemoLayout layout = korvant::layOutDemo(sources, demo.string());

    ASSERT_TRUE(layout.ok) << layout.error;
    EXPECT_TRUE(layout.laidOutNow);
    const fs::path season = demo / "season";
    const fs::path sim = demo / "sim";
    const fs::path data = sources.dataFolder;
    // Text files with DOS line ends, the roster read-only in the car set.
    EXPECT_EQ(readFile(season / "korvant.cal"), dosText(readFile(data / "korvant.cal")));
    // The same roster goes to two kinds of places: once into the car set here, and once into each
    // race folder in the loop below.
    const fs::path roster = sim / "cars/wvydh78/drivers2.txt";
    EXPECT_EQ(readFile(roster), dosText(readFile(data / "drivers2.txt")));
    EXPECT_TRUE(isReadOnly(roster));
    for (const std::string tag : {"01", "02", "03", "04"}) {
        SCOPED_TRACE("race " + tag);
        const fs::path race = season / "races" / tag;
        EXPECT_EQ(readFile(race / (tag + "qual.txt")),
                  dosText(readFile(data / "races" / tag / (tag + "qual.txt"))));
        EXPECT_EQ(readFile(race / ("go" + tag + ".bat")),
                  dosText(readFile(data / "races" / tag / ("go" + tag + ".bat"))));
        EXPECT_EQ(readFile(race / "drivers2.txt"), dosText(readFile(data / "drivers2.txt")));
        const std::string mip = readFile(race / ("mip" + tag + ".exe"));
        // 33 bytes in all. The size is asserted first because the checks below index into the
        // string.
        ASSERT_EQ(mip.size(), 5u + 4u + 24u);
        EXPECT_EQ(mip.substr(0, 5), "MIP" + tag);
        // The tag is text in the first five bytes but a binary number here: for race "03" the
        // bytes begin with the characters MIP03 and the next one has the value 3.
        EXPECT_EQ(mip[5], static_cast<char>(std::stoi(tag)));
    }
    // The archive: two entries of 27 bytes, then the members.
    const std::string archive = readFile(sim / "cars/wvydh78/wvydh78.dat");
    // 56 bytes, the count and both entries; the fixed offsets below rely on at least that many.
    ASSERT_GE(archive.size(), 2u + 2 * 27u);
    // The length is given because the second byte is zero: a string built from the literal alone
    // would end before it.
    EXPECT_EQ(archive.substr(0, 2), std::string("\x02\x00", 2));
    // The name stands 10 bytes into its entry. The first entry begins at byte 2, so its name is at
    // 12; the second begins at 29, so its name is at 39.
    EXPECT_EQ(archive.substr(2 + 10, 10), "carset.txt");
    EXPECT_EQ(archive.substr(2 + 27 + 10, 10), "paints.txt");
    // Byte 23 of the first entry says where its member begins: 2 + 2 * 27 = 56, directly behind
    // the entries. The two members then follow each other with nothing between them.
    EXPECT_EQ(static_cast<unsigned char>(archive[2 + 23]), 2u + 2 * 27u);
    EXPECT_EQ(archive.substr(2 + 2 * 27), std::string("wvydh78 demo car set\r\n") +
                                              "cars 1 to 34, painted for the demo season\r\n");
    EXPECT_EQ(readFile(sim / "gameopts.cfg").size(), 256u);
    for (const std::string track : {"miami", "surfers", "phoenix"}) {
        // Only the beginning of the file is compared: "TRACK " is 6 characters, so for miami the
        // first 11 are taken.
        EXPECT_EQ(readFile(sim / "tracks" / track / (track + ".dat")).substr(0, 6 + track.size()),
                  "TRACK " + track);
    }
    // The stand-in under its own name (standin-sim.exe on Windows), executable, and
    // korvant.ini of race 1 naming it.
    const std::string standIn = fs::path(sources.standIn).filename().string();
    EXPECT_EQ(readFile(sim / standIn), readFile(sources.standIn));
    EXPECT_NE(fs::status(sim / standIn).permissions() & fs::perms::owner_exec, fs::perms::none);
    const std::string state = readFile(season / "korvant.ini");
    ASSERT_GE(state.size(), 2u);
    // The first byte is 80 plus the number of the race, so race 1 gives 81.
    EXPECT_EQ(state[0], 81);
    // The second byte is the length of the path that fills the rest of the file: a path of 40
    // characters makes a file of 42 bytes.
    EXPECT_EQ(static_cast<std::size_t>(static_cast<unsigned char>(state[1])), state.size() - 2);
    const std::string stored = state.substr(2);
    const std::string absolute = platform::absoluteFolder(sim.string()) + "/" + standIn;
    // A path of up to 79 characters is stored in full and in lower case; from 80 on it is stored
    // relative to the season folder, one level up and down into sim. Which branch runs depends on
    // how long the name of the temporary folder is on the host.
    if (absolute.size() <= 79) {
        // One path, whichever separators the host takes.
        EXPECT_EQ(fs::path(stored), fs::path(platform::lowerCase(absolute)));
    } else {
        EXPECT_EQ(stored, "..\\sim\\" + standIn);
    }
}

TEST(DemoLayoutTest, ADemoThatIsThereIsKeptAndItsStandInRenewed) {
    TempFolder temp;
    const fs::path demo = temp / "demo";
    ASSERT_TRUE(korvant::layOutDemo(stagedSources(), demo.string()).ok);
    // The season went on to race 3, and an older stand-in is in the simulator's folder.
    std::string state = readFile(demo / "season/korvant.ini");
    // 80 + 3. The length byte and the path behind it stay as they were, so the file is still a
    // well-formed state file.
    state[0] = 83;
    writeFile(demo / "season/korvant.ini", state);
    writeFile(demo / "season/korvant.pts", "points\r\n");
    const fs::path standIn = demo / "sim" / fs::path(stagedSources().standIn).filename();
    writeFile(standIn, "#!/bin/sh\n");

    const korvant::DemoLayout again = korvant::layOutDemo(stagedSources(), demo.string());

    ASSERT_TRUE(again.ok) << again.error;
    // Success with this flag false is how a caller tells a demo that was kept from one just made.
    EXPECT_FALSE(again.laidOutNow);
    EXPECT_EQ(readFile(demo / "season/korvant.ini"), state);
    EXPECT_EQ(readFile(demo / "season/korvant.pts"), "points\r\n");
    EXPECT_EQ(readFile(standIn), readFile(stagedSources().standIn));
}

// Two marker files tell the states apart: .laying-out stands while the work is going on, .laid-out
// once it is complete. With only the first present the folder is korvant's own and may be filled
// again.
TEST(DemoLayoutTest, ALayoutCutShortIsMadeAgainWhole) {
    TempFolder temp;
    const fs::path demo = temp / "demo";
    ASSERT_TRUE(korvant::layOutDemo(stagedSources(), demo.string()).ok);
    // The beginning mark has to be gone after a complete lay-out; were it left, the state built
    // below would not differ from a finished demo by it.
    EXPECT_FALSE(fs::exists(demo / ".laying-out"));
    // What a lay-out cut short leaves: its beginning marked, no end, files missing.
    fs::remove(demo / ".laid-out");
    writeFile(demo / ".laying-out", "");
    fs::remove(demo / "season/races/03/03qual.txt");

    const korvant::DemoLayout again = korvant::layOutDemo(stagedSources(), demo.string());

    ASSERT_TRUE(again.ok) << again.error;
    // True here, unlike for a kept demo, because the files were written again.
    EXPECT_TRUE(again.laidOutNow);
    EXPECT_TRUE(fs::exists(demo / "season/races/03/03qual.txt"));
    EXPECT_TRUE(fs::exists(demo / ".laid-out"));
    EXPECT_FALSE(fs::exists(demo / ".laying-out"));
}

struct LayoutFailure {
    std::string label;
    // Also the list of what must be found unchanged afterwards.
    std::vector<std::pair<std::string, std::string>> files;  // in the folder before
    bool missingSources;                                     // no demo data to lay out
    // Only a part is compared, since the full text may hold the name of the temporary folder.
    std::string errorPart;                                   // a part of the error text
};

void PrintTo(const LayoutFailure& c, std::ostream* os) {
    *os << c.label;
}

class DemoLayoutFailureTest : public testing::TestWithParam<LayoutFailure> {};

// Each failure must leave three things: an error that says why, no end mark, and the files that
// were there before with their old bytes.
TEST_P(DemoLayoutFailureTest, SaysWhatFailedAndWritesOverNothing) {
    const LayoutFailure& c = GetParam();
    TempFolder temp;
    const fs::path demo = temp / "demo";
    korvant::DemoSources sources = stagedSources();
    if (c.missingSources) {
        sources.dataFolder = (temp / "nowhere").string();
    }
    for (const auto& [name, bytes] : c.files) {
        writeFile(demo / name, bytes);
    }

    const korvant::DemoLayout layout = korvant::layOutDemo(sources, demo.string());

    EXPECT_FALSE(layout.ok);
    EXPECT_NE(layout.error.find(c.errorPart), std::string::npos) << layout.error;
    // With an end mark left behind, a later start could take the failed lay-out for a finished
    // demo.
    EXPECT_FALSE(fs::exists(demo / ".laid-out"));
    for (const auto& [name, bytes] : c.files) {
        EXPECT_EQ(readFile(demo / name), bytes) << name;
    }
}

// Expected in three of the cases below, and in the last round of the stat test, where no call is
// made to fail.
const std::string othersFiles = "is not a demo laid out by korvant";

// The mark decides the message: a file in the way without .laying-out makes the folder somebody
// else's, while with the mark the lay-out goes ahead and stops at the file that stands where a
// folder must go.
INSTANTIATE_TEST_SUITE_P(
    Failures, DemoLayoutFailureTest,
    testing::Values(
        // A folder of the user's own: never written over.
        LayoutFailure{
            "ASeasonOfTheUsers", {{"season/korvant.ini", "Q\x05c:\\ic"}}, false, othersFiles},
        LayoutFailure{
            "ASimulatorFolderOfTheUsers", {{"sim/gameopts.cfg", "options"}}, false, othersFiles},
        LayoutFailure{"AFileNamedSim", {{"sim", "in the way"}}, false, othersFiles},
        // A lay-out of korvant's cut short, with a file where a folder must go.
        LayoutFailure{"CutShortWithAFileInTheWay",
                      {{".laying-out", ""}, {"season/races", "in the way"}},
                      false,
                      "not a folder"},
        LayoutFailure{"NoDemoData", {}, true, "nowhere/korvant.cal"}),
    [](const auto& info) { return info.param.label; });

// A question about the folder that cannot be answered is never taken for "not there": a season
// of the user's own is not written over when its folder cannot be examined.
TEST(DemoLayoutTest, AFolderThatCannotBeExaminedIsNeverWrittenOver) {
    int failed = 0;
    // Fails the first stat call, then the second and so on, each in a fresh folder. The round in
    // which the fault no longer fires has passed the last call and ends the loop: with three
    // calls, rounds 1 to 3 fire and round 4 stops.
    for (long at = 1;; ++at) {
        SCOPED_TRACE("stat call " + std::to_string(at));
        TempFolder temp;
        const fs::path demo = temp / "demo";
        writeFile(demo / "season/korvant.ini", "Q\x05c:\\ic");
        korvant::DemoLayout layout;
        bool fired = false;
        {
            // Lives only in this block, so that the checks below read the files with no fault set;
            // fired() has to be asked before it goes.
            const platform::FaultInjection fault(platform::FileCall::Stat, at);
            layout = korvant::layOutDemo(stagedSources(), demo.string());
            fired = fault.fired();
        }
        // Holds in the last round too: without a fault the folder is still refused, because it is
        // the user's.
        EXPECT_FALSE(layout.ok);
        EXPECT_EQ(readFile(demo / "season/korvant.ini"), "Q\x05c:\\ic");
        EXPECT_FALSE(fs::exists(demo / ".laid-out"));
        if (!fired) {
            EXPECT_NE(layout.error.find(othersFiles), std::string::npos) << layout.error;
            break;
        }
        // Counts the rounds whose error carries the system's reason. One is enough for the check
        // after the loop.
        failed += layout.error.find("Input/output error") != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(failed, 0) << "a failed question is told with its reason";
}

// --- the season folder served last -----------------------------------------------------------

TEST(LastSeasonTest, RemembersTheFolderAndReadsItBack) {
    TempFolder temp;
    const std::string config = (temp / "config").string();
    // Nothing has been written yet, and a missing file is an ordinary answer, not an error.
    EXPECT_EQ(store::readLastSeason(config), std::nullopt);
    std::string reason;
    ASSERT_TRUE(store::rememberLastSeason(config, "/home/ann/My Season", reason)) << reason;
    // The line end is part of the format: it shows that the path was written to its end, which is
    // what lets the reader reject a shortened one below.
    EXPECT_EQ(readFile(temp / "config/korvant/last-season"), "/home/ann/My Season\n");
    EXPECT_EQ(store::readLastSeason(config), "/home/ann/My Season");
    ASSERT_TRUE(store::rememberLastSeason(config, "/srv/season2", reason));
    EXPECT_EQ(store::readLastSeason(config), "/srv/season2");
    // A file cut short (no line end) or empty names nothing.
    writeFile(temp / "config/korvant/last-season", "/srv/sea");
    EXPECT_EQ(store::readLastSeason(config), std::nullopt);
    writeFile(temp / "config/korvant/last-season", "\n");
    EXPECT_EQ(store::readLastSeason(config), std::nullopt);
}

// An empty name is what userFolderFrom gives when neither variable holds an absolute path. The
// reason has to name the variable, so that the user knows what to set.
TEST(LastSeasonTest, WithoutAConfigurationFolderNothingIsRemembered) {
    std::string reason;
    EXPECT_FALSE(store::rememberLastSeason("", "/srv/season", reason));
    EXPECT_NE(reason.find("XDG_CONFIG_HOME"), std::string::npos);
    EXPECT_EQ(store::readLastSeason(""), std::nullopt);
}

// Follows the whole way of a demo start: lay-out, message on stdout, the season served up to the
// menu, and its folder remembered for the next desktop start.
TEST(LaunchTest, TheDemoIsLaidOutServedAndRemembered) {
    UserFolders user;
    RecordingPresenter presenter;
    testing_support::FakeClock clock;
    presenter.pushKeys("n\x1b");  // no car-set refresh, then leave at the menu

    const RunOutput run =
        captured([&] { return korvant::serveDemo(user.installation, "", presenter, clock); });

    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string season = platform::absoluteFolder(user.demoFolder()) + "/season";
    EXPECT_NE(run.output.find("Demo season laid out in"), std::string::npos);
    EXPECT_NE(run.output.find("Bye for now"), std::string::npos);
    const std::vector<MessageBoxText> boxes = presenter.boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], refreshQuestion);  // the season was served
    const auto remembered = store::readLastSeason(user.installation.configFolder);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(fs::path(*remembered), fs::path(season));  // whichever separators the host takes
    EXPECT_TRUE(fs::exists(fs::path(season) / "korvant.ini"));
}

TEST(LaunchTest, TheDesktopStartServesTheSeasonFolderServedLast) {
    UserFolders user;
    // Deliberately not the default demo folder: only then does the absence of that folder at the
    // end show that the remembered season was used.
    const fs::path demo = user.temp / "elsewhere";
    ASSERT_TRUE(korvant::layOutDemo(stagedSources(), demo.string()).ok);
    std::string reason;
    const std::string season = platform::absoluteFolder((demo / "season").string());
    ASSERT_TRUE(store::rememberLastSeason(user.installation.configFolder, season, reason));
    RecordingPresenter presenter;
    testing_support::FakeClock clock;
    presenter.pushKeys("n\x1b");

    const RunOutput run =
        captured([&] { return korvant::serveLastSeason(user.installation, presenter, clock); });

    EXPECT_EQ(run.status, 0) << run.errors;
    // Serving a season makes its folder the current one, and since the run is in-process the test
    // can still see that afterwards.
    EXPECT_EQ(platform::currentFolder(), season);
    EXPECT_FALSE(fs::exists(user.demoFolder())) << "the demo was laid out instead";
    ASSERT_FALSE(presenter.boxes().empty());
    EXPECT_EQ(presenter.boxes()[0], refreshQuestion);
}

struct OfferCase {
    std::string label;
    // The test compares only with "gone"; any other text that is not empty leaves the remembered
    // folder in place, without files.
    std::string remembered;  // "": nothing remembered; "gone": a folder since removed;
                             // "plain": a folder that is not a season folder
    std::string keys;
    std::string firstLine;
    bool demoServed;
};

void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.label;
}

class DemoOfferTest : public testing::TestWithParam<OfferCase> {};

// The first key of the script answers the offer. Accepted, the run goes on like a demo start;
// declined, it shows how to start a season of one's own and waits for one more key.
TEST_P(DemoOfferTest, OffersTheDemoWhenThereIsNoSeasonToGoBackTo) {
    const OfferCase& c = GetParam();
    UserFolders user;
    std::string reason;
    const fs::path remembered = user.temp / "season";
    if (!c.remembered.empty()) {
        fs::create_directories(remembered);
        ASSERT_TRUE(
            store::rememberLastSeason(user.installation.configFolder, remembered.string(), reason));
        // Removed only after it was remembered, so the stored name points to nothing when the
        // start reads it.
        if (c.remembered == "gone") {
            fs::remove_all(remembered);
        }
    }
    RecordingPresenter presenter;
    testing_support::FakeClock clock;
    presenter.pushKeys(c.keys);

    const RunOutput run =
        captured([&] { return korvant::serveLastSeason(user.installation, presenter, clock); });

    // Declining the offer is a normal end, so the status is 0 for both answers.
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::vector<MessageBoxText> boxes = presenter.boxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0],
              messageBox("Question !!", screen::white, c.firstLine,
                         "Would you like to play the demo season ?", "Press 'y' key if YES"));
    EXPECT_EQ(fs::exists(user.demoFolder() + "/season/korvant.ini"), c.demoServed);
    if (c.demoServed) {
        EXPECT_EQ(boxes[1], refreshQuestion);
        // Accepting replaces a remembered folder that is no longer usable by the demo's, so the
        // next start does not ask again.
        const auto remembered = store::readLastSeason(user.installation.configFolder);
        ASSERT_TRUE(remembered);
        EXPECT_EQ(fs::path(*remembered),
                  fs::path(platform::absoluteFolder(user.demoFolder()) + "/season"));
    } else {
        EXPECT_EQ(boxes[1],
                  messageBox("Info !!", screen::white,
                             "To play a season of your own, start korvant on its folder:",
                             "korvant SEASON-FOLDER",
                             platform::windowsHost ? "(the folder of korvant.cal and races\\)"
                                                   : "(the folder of korvant.cal and races/)",
                             "Press any key to exit"));
        // Stricter than the check for korvant.ini above: after a "no" not even an empty demo
        // folder may be left.
        EXPECT_FALSE(fs::exists(user.demoFolder()));
    }
}

// In "yn" and ESC, y takes the demo, n declines the car-set refresh and ESC leaves the menu. In "n
// " the space closes the information box. The last two cases add that a capital Y is a yes and ESC
// a no.
INSTANTIATE_TEST_SUITE_P(
    Starts, DemoOfferTest,
    testing::Values(OfferCase{"FirstTimeYes", "", "yn\x1b",
                              "korvant has not served a season folder yet !", true},
                    OfferCase{"FirstTimeNo", "", "n ",
                              "korvant has not served a season folder yet !", false},
                    OfferCase{"FolderGoneYes", "gone", "Yn\x1b",
                              "The season folder korvant served last is gone !", true},
                    OfferCase{"FolderNoLongerASeasonNo", "plain", "\x1b ",
                              "The season folder korvant served last is gone !", false}),
    [](const auto& info) { return info.param.label; });

// --- the user's folders -----------------------------------------------------------------------

TEST(UserFoldersTest, FollowTheBaseDirectoryRules) {
    // A null pointer stands for a variable that is not set, which is a different case from one set
    // to an empty text.
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // The home folder is used when the first value is unset, empty or relative, and a slash at its
    // end is not doubled. If home is no absolute path either, the result is empty.
    const std::vector<Case> cases = {
        {"/srv/conf", "/home/ann", "/srv/conf"},
        {"relative/conf", "/home/ann", "/home/ann/.config"},  // a relative value is ignored
        {"", "/home/ann/", "/home/ann/.config"},
        {nullptr, "/home/ann", "/home/ann/.config"},
        {nullptr, nullptr, ""},
        {nullptr, "not-absolute", ""},
    };
    for (const Case& c : cases) {
        // The null check comes first because a std::string must not be built from a null pointer.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        // The values are passed in rather than read from the environment, so the test need not
        // change any variable of its own process.
        EXPECT_EQ(platform::userFolderFrom(c.xdg, c.home, ".config"), c.expected);
    }
}

}  // namespace
}  // namespace season_test
