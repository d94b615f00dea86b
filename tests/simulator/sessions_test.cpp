/*
 * Runs whole qualifying and race sessions with a small test simulator in the game folder and
 * checks what the player sees and what is left on disk. A test queues the keys, calls the session,
 * then compares its result with the boxes, the paths in ctx.state, the simulator's log and the
 * files. The typed parameters steer that simulator: suffixes such as :nobin, :nostn and :scribble
 * make it leave out a file or overwrite the options. However a session ends, the checks look for
 * the options block as it was and, where it still exists, the folder of the call as the current
 * one.
 */
#include "simulator/sessions.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/file_status.h"
#include "platform/folders.h"
#include "platform/program_exit.h"
#include "platform/text.h"
#include "sim_fixture.h"
#include "simulator/session_paths.h"
#include "support/environment.h"
#include "support/test_names.h"

namespace fs = std::filesystem;
using testing_support::isReadOnly;
using testing_support::readFile;
using testing_support::writeFile;

namespace simulator_test {
namespace {

constexpr std::string_view parameterPrompt =
    "Please input parameters for your Indycar 2 (ENTER for none)";

// The boxes of a qualifying session.
const MessageBoxText qualifyingStartBox =
    messageBox("Info !", 0, "Now the game will start !!!!",
               "Please qualify and save the qualification results with correct name",
               "Press any key to continue");
const MessageBoxText qualifyingOverBox =
    messageBox("Info !", screen::white, "Qualification is over !!!!",
               "Now you can run the race session", "Press any key to continue");
MessageBoxText qualifyingFileMissingBox(std::string line1, std::string path) {
    return messageBox("Error !!!", screen::red, std::move(line1), std::move(path),
                      "I can't start the race", "Press any key to continue");
}

// Fixture for qualifying sessions. Expected paths are built as text by trackText(), while files
// are looked up through game and track, because the session keeps its paths in lower case with
// backslashes and these need not be the spelling on disk.
class QualifyingSession : public SessionTest {
protected:
    // Answers the start box, types the parameters and answers the closing box.
    int run(std::string_view parameters) {
        // All keys are queued beforehand, since the session returns only when it is over. The
        // order has to match the order of the boxes; tests that check pendingKeys() for 0 thereby
        // show that no expected box was left out.
        presenter.pushKey(' ');
        typeParameters(parameters);
        presenter.pushKey(' ');
        return simulator::runQualifyingSession(graphics, ctx);
    }
    std::string trackText() const { return platform::lowerCase(gameFolderText) + "tracks\\indy\\"; }
    MessageBoxText noSavedGameBox() const {
        return qualifyingFileMissingBox("Saved qualify results (BIN file) was not found",
                                        trackText() + "racesave.bin");
    }
    // A DOS simulator that does not get to run: the box that says why is the session's last.
    int runDosSimulatorThatCannotStart(std::string_view parameters) {
        // The runnable simulator has to go first, or it could be started instead. Removing a file
        // that is already gone is no error, so a test may call this several times.
        fs::remove(game / "indy.exe");
        // 32 bytes, "MZ" and then zeros, are enough for the session to take the file for a DOS
        // program, as the boxes in the tests below show.
        writeFile(game / "INDY.EXE", "MZ" + std::string(30, '\0'));
        presenter.pushKey(' ');
        typeParameters(parameters);
        presenter.pushKey(' ');  // why it did not run
        return simulator::runQualifyingSession(graphics, ctx);
    }
};

TEST_F(QualifyingSession, WithBothFilesSucceedsAndShowsItsBoxes) {
    EXPECT_EQ(run("qual:03:indy:42"), 0);
    EXPECT_EQ(presenter.pendingKeys(), 0u);

    EXPECT_EQ(presenter.boxes(),
              (std::vector<MessageBoxText>{qualifyingStartBox, qualifyingOverBox}));
    EXPECT_EQ(presenter.prompts(), std::vector<std::string>{std::string(parameterPrompt)});

    // The state holds the completed paths after the session; the error boxes name files by these
    // same texts.
    EXPECT_EQ(ctx.state.saveFilePath, trackText() + "racesave.bin");
    EXPECT_EQ(ctx.state.qualResultsPath, trackText() + "03qual.stn");
    EXPECT_TRUE(fs::exists(track / "03qual.stn"));
    EXPECT_TRUE(fs::exists(track / "racesave.bin"));
}

TEST_F(QualifyingSession, PausesTwoSecondsAndRunsTheSimulatorWithGraphicsShutDown) {
    run("qual:03:indy:42");
    EXPECT_EQ(clock.pauses, std::vector<int>{2});
    // Opened by the fixture, closed for the simulator, opened again after it.
    EXPECT_EQ(presenter.opens(), 2);
    EXPECT_EQ(presenter.closes(), 1);
    EXPECT_TRUE(presenter.isOpen());
    // The simulator ran in the game folder; the folder of the call is current again.
    EXPECT_EQ(fs::path(logValue("folder: ")), game);
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
    EXPECT_EQ(ctx.state.gamePath, platform::lowerCase(game.string()));
}

// One way of leaving files out. The flags are appended to the parameters, so ":nobin" is typed as
// "qual:03:indy:42:nobin" and the simulator does not write the saved game.
struct MissingFileCase {
    const char* flags;
    const char* line1;
    bool savedGamePath;  // the box names saveFilePath, else qualResultsPath
};

// GoogleTest finds this overload by the argument's type and prints the flags in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MissingFileCase& c, std::ostream* out) {
    *out << '"' << c.flags << '"';
}

class QualifyingWithoutFiles : public QualifyingSession,
                               public ::testing::WithParamInterface<MissingFileCase> {};

// The saved game is looked for before the qualifying results, and the first one missing ends the
// search: with ":nobin:nostn" both are gone, yet only the saved game is named. A session that told
// of both would show a third box.
TEST_P(QualifyingWithoutFiles, ShowsOnlyTheFirstMissingFile) {
    const MissingFileCase& c = GetParam();
    EXPECT_EQ(run(std::string("qual:03:indy:42") + c.flags), 1);
    EXPECT_EQ(presenter.pendingKeys(), 0u);

    // The start box and one error box.
    const std::string path =
        c.savedGamePath ? trackText() + "racesave.bin" : trackText() + "03qual.stn";
    EXPECT_EQ(presenter.boxes(), (std::vector<MessageBoxText>{
                                     qualifyingStartBox, qualifyingFileMissingBox(c.line1, path)}));
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
}

INSTANTIATE_TEST_SUITE_P(
    Files, QualifyingWithoutFiles,
    ::testing::Values(
        MissingFileCase{":nobin:nostn", "Saved qualify results (BIN file) was not found", true},
        MissingFileCase{":nobin", "Saved qualify results (BIN file) was not found", true},
        MissingFileCase{":nostn", "Following file (qualify results) was not found:", false}),
    testing_support::PrintedName());

// The text typed at the prompt and the separate arguments the simulator should log for it.
struct ArgumentCase {
    const char* typed;
    std::vector<std::string> received;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << '"' << c.typed << '"';
}

class SimulatorArguments : public QualifyingSession,
                           public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(SimulatorArguments, AreThePartsOfTheTypedText) {
    const ArgumentCase& c = GetParam();
    // Without arguments the simulator asks for its session on standard input. An empty file there
    // ends the questions at once; otherwise the cases that pass no arguments would wait for
    // whoever runs the tests.
    writeFile(temp / "no-answers", "");
    const StandardInputFrom noAnswers(temp / "no-answers");
    run(c.typed);  // the closing box is the success box or, without a session word, an error

    // Checked before the loop, because the loop looks only at the expected arguments and would not
    // notice one too many. The log numbers arguments from 1, and its brackets make blanks at
    // either end visible.
    ASSERT_EQ(logValue("arguments: "), std::to_string(c.received.size()));
    for (std::size_t i = 0; i < c.received.size(); ++i) {
        EXPECT_EQ(logValue("argument " + std::to_string(i + 1) + ": "), "[" + c.received[i] + "]");
    }
}

// The text is split at its first blank. A leading blank therefore leaves an empty first part and
// no argument at all is passed, while a trailing blank leaves just the one before it.
INSTANTIATE_TEST_SUITE_P(
    Texts, SimulatorArguments,
    ::testing::Values(
        ArgumentCase{"", {}}, ArgumentCase{"qual:03:indy:42", {"qual:03:indy:42"}},
        ArgumentCase{"qual:03:indy:42 two words", {"qual:03:indy:42", "two words"}},
        ArgumentCase{" qual:03:indy:42", {}}, ArgumentCase{"qual:03:indy:42 ", {"qual:03:indy:42"}},
        // 80 characters typed: the 79 the input box takes reach the simulator whole.
        ArgumentCase{
            "qual:03:indy:42 abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz 0123456789",
            {"qual:03:indy:42",
             "abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz 012345678"}}),
    testing_support::PrintedName());

TEST_F(QualifyingSession, SimulatorWithoutArgumentsAsksOnItsTerminal) {
    // One answer to a line. The 3 comes back as 03 in the logged session, and the log shows that
    // the simulator reads the same standard input as the test process.
    writeFile(temp / "answers", "q\n3\nindy\n42\n");
    const StandardInputFrom answers(temp / "answers");
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(logValue("session: "), "qual:03:indy:42");
}

// The simulator logs the options it found and then, told by :scribble, overwrites them. The log
// thus shows the patched block and the file afterwards shows the restored one.
TEST_F(QualifyingSession, OptionsArePatchedForTheRunAndPutBackAfterIt) {
    const std::string before = optionsPattern();
    run("qual:03:indy:42:scribble");

    const std::vector<unsigned> seen = loggedOptions();
    ASSERT_EQ(seen.size(), 157u);
    // Puts four logged bytes together, lowest first: 105 is logged as 105, 0, 0, 0. Working byte
    // by byte also allows odd offsets such as 85. The last number starts at 153 and ends with byte
    // 156, the end of the 157-byte block.
    auto number = [&](std::size_t offset) {
        return static_cast<std::int32_t>(seen[offset] | seen[offset + 1] << 8 |
                                         seen[offset + 2] << 16 | seen[offset + 3] << 24);
    };
    EXPECT_EQ(number(64), 105);
    EXPECT_EQ(std::string(seen.begin() + 76, seen.begin() + 83), "wvydh78");
    // The seven characters of the car set's name fill bytes 76 to 82; the zero here ends the text,
    // so nothing of a longer earlier name can follow it.
    EXPECT_EQ(seen[83], 0u);
    EXPECT_EQ(number(85), 4);
    EXPECT_EQ(number(137), 0);
    EXPECT_EQ(number(145), 150);
    EXPECT_EQ(seen[152], 128u);
    EXPECT_EQ(number(153), 20);
    // Bytes 0 and 100 belong to the block but are not patched, so the simulator must see them as
    // they were. The cast keeps a byte above 127 from turning into a huge number where char is
    // signed.
    EXPECT_EQ(seen[0], static_cast<unsigned char>(before[0]));
    EXPECT_EQ(seen[100], static_cast<unsigned char>(before[100]));

    // The simulator overwrote the block and wrote "SIM!" behind it: the block is put back,
    // what lies behind it stays.
    const std::string after = readFile(game / "gameopts.cfg");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 157), before.substr(0, 157));
    EXPECT_EQ(after.substr(157, 4), "SIM!");
    EXPECT_EQ(after.substr(161), before.substr(161));
}

// A missing options file does not stop the session: it still returns 0, with nothing to patch and
// nothing to put back. A file found afterwards would have been made by the session.
TEST_F(QualifyingSession, WithoutOptionsFileNothingIsCreated) {
    fs::remove(game / "gameopts.cfg");
    EXPECT_EQ(run("qual:03:indy:42"), 0);
    EXPECT_EQ(logValue("options: "), "none");
    EXPECT_FALSE(fs::exists(game / "gameopts.cfg"));
}

// An options file that is there but cannot be opened would have the race run without its
// options: the box says so, with the reason, and the file is left as it is.
TEST_F(QualifyingSession, AnOptionsFileThatCannotBeOpenedIsReported) {
    testing_support::makeReadOnly(game / "gameopts.cfg");
    presenter.pushKey(' ');
    typeParameters("qual:03:indy:42");
    // The options box comes between the parameter prompt and the closing box, so it needs a key of
    // its own. The session goes on after it and still returns 0.
    presenter.pushKeys("  ");  // the options box, then the closing box
    EXPECT_EQ(simulator::runQualifyingSession(graphics, ctx), 0);

    const MessageBoxText notPatched =
        messageBox("Error !!!", screen::red, "The game options could not be patched:",
                   simulator::optionsFilePath(platform::lowerCase(game.string())),
                   "Reason: " + platform::systemReason(EACCES), "Press any key to continue");
    EXPECT_EQ(presenter.boxes(),
              (std::vector<MessageBoxText>{qualifyingStartBox, notPatched, qualifyingOverBox}));
    EXPECT_EQ(readFile(game / "gameopts.cfg"), optionsPattern());
}

// The game folder is gone: nothing is started, also not a program of that name in the folder
// of the call.
TEST_F(QualifyingSession, AGameFolderThatCannotBeOpenedStartsNothing) {
    // With a program of the same name in the folder of the call, a start from the wrong folder
    // would succeed and leave a standin.log there, which the checks at the end look for.
    fs::copy_file(game / "indy.exe", own / "indy.exe");
    fs::rename(game, temp / "moved");
    // One key for the start box and one for the error box; no parameters are typed.
    presenter.pushKeys("  ");
    EXPECT_EQ(simulator::runQualifyingSession(graphics, ctx), 1);

    EXPECT_EQ(presenter.boxes(),
              (std::vector<MessageBoxText>{
                  qualifyingStartBox,
                  messageBox("Error !!!", screen::red, "The game folder could not be opened:",
                             platform::lowerCase(game.string()), "The game was not started",
                             "Press any key to continue")}));
    EXPECT_FALSE(fs::exists(own / "standin.log"));
    EXPECT_FALSE(fs::exists(temp / "moved" / "standin.log"));
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
}

// The folder of the call went away while the simulator ran: the program ends with a box
// instead of writing the season's files into the game folder.
TEST_F(QualifyingSession, ASeasonFolderThatCannotBeEnteredAgainEndsTheProgram) {
    presenter.pushKey(' ');
    presenter.onKey = [this] {
        // The hook runs again for later keys, and by then the folder has been moved. Without the
        // fs::exists test a second rename would throw out of the session. At this moment the game
        // folder is current, so the season folder is missing only when the session wants to go
        // back.
        if (presenter.screens.size() == 1 && fs::exists(own)) {  // the parameter box
            fs::rename(own, temp / "moved own");
        }
    };
    typeParameters("qual:03:indy:42");
    presenter.pushKey(' ');
    // The end of the program arrives as an exception, which lets the test look at its status and
    // at what was left behind. A normal return would mean that the season went on in the wrong
    // folder.
    try {
        simulator::runQualifyingSession(graphics, ctx);
        ADD_FAILURE() << "the session returned";
    } catch (const platform::ProgramExit& exit) {
        EXPECT_EQ(exit.status, 1);
    }
    const std::vector<MessageBoxText> boxes = presenter.boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(
        boxes.back(),
        messageBox("Error !!!", screen::red, "The season folder could not be made current again:",
                   ctx.state.savedFolder, "Nothing more is written; start korvant again to go on",
                   "Press any key to end the program"));
    EXPECT_EQ(readFile(game / "gameopts.cfg"), optionsPattern());  // the options are back
    // The game folder is still current, since there is no folder to go back to. That is why
    // nothing more may be written by relative paths.
    EXPECT_EQ(fs::path(platform::currentFolder()), game);
}

// A simulator that is not there gets no box of its own: the session goes on to look for the saved
// game and reports that. Options and folder are put back just as after a real run.
TEST_F(QualifyingSession, WithoutSimulatorOnlyTheMissingSavedGameIsReported) {
    fs::remove(game / "indy.exe");
    EXPECT_EQ(run("qual:03:indy:42"), 1);
    EXPECT_EQ(presenter.boxes(),
              (std::vector<MessageBoxText>{qualifyingStartBox, noSavedGameBox()}));
    EXPECT_EQ(readFile(game / "gameopts.cfg"), optionsPattern());
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
}

TEST_F(QualifyingSession, ADosSimulatorWithoutDosboxIsReportedWithHowToInstallIt) {
    // Each host's own way of getting DOSBox.
#ifdef _WIN32
    const char* const noDosboxHint = "Install it from https://www.dosbox.com";
#else
    const char* const noDosboxHint = "Install it with: apt-get install dosbox";
#endif
    // An empty folder as the whole PATH keeps a DOSBox installed on the test machine from being
    // found.
    const fs::path emptyBin = temp / "bin";
    fs::create_directories(emptyBin);
    const testing_support::EnvironmentVariable path("PATH", emptyBin);
    const testing_support::EnvironmentVariable setting("KORVANT_DOSBOX", nullptr);
    EXPECT_EQ(runDosSimulatorThatCannotStart("qual:03:indy:42"), 1);

    const MessageBoxText noDosbox = messageBox(
        "Error !!!", screen::red, "Your Indycar 2 is a DOS program and DOSBox was not found",
        noDosboxHint, "or set KORVANT_DOSBOX to the DOSBox program to use",
        "Press any key to continue");
    EXPECT_EQ(presenter.boxes(), (std::vector<MessageBoxText>{qualifyingStartBox, noDosbox}));
    // The three steps of the helper, start box, parameters and reason, used up all keys. No
    // further box about the missing saved game came after the one that says why nothing ran.
    EXPECT_EQ(presenter.pendingKeys(), 0u);
    EXPECT_EQ(readFile(game / "gameopts.cfg"), optionsPattern());
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
}

// KORVANT_DOSBOX that names no program is named in the box, in quotes or not; in quotes around
// a path with blanks, as Windows users write it, it names the program.
TEST_F(QualifyingSession, AKorvantDosboxThatNamesNoProgramIsNamedInTheBox) {
    const std::string missing = (temp / "no such" / "dosbox").string();
    // All three spellings must give the same text in the box: the quotes and the blanks around
    // them are taken off, but the blank inside "no such" stays.
    for (const std::string& value : {missing, "\"" + missing + "\"", " \"" + missing + "\" "}) {
        // The presenter collects the screens of every session. Left uncleared, the second pass
        // would find four boxes where two are expected.
        presenter.screens.clear();
        const testing_support::EnvironmentVariable setting("KORVANT_DOSBOX", value.c_str());
        EXPECT_EQ(runDosSimulatorThatCannotStart("qual:03:indy:42"), 1) << value;
        EXPECT_EQ(presenter.boxes(),
                  (std::vector<MessageBoxText>{
                      qualifyingStartBox,
                      messageBox("Error !!!", screen::red,
                                 "Your Indycar 2 is a DOS program and KORVANT_DOSBOX names no "
                                 "program:",
                                 missing, "Set it to the DOSBox program to use, or unset it",
                                 "Press any key to continue")}))
            << value;
    }
}

TEST_F(QualifyingSession, ParametersADosSimulatorCannotGetAreReported) {
    // On a DOS command line ">x" would send output to a file x in the game folder instead of
    // reaching the simulator, hence the look for that file below. PATH is left alone here, so the
    // box has to be the same whether or not the machine has DOSBox.
    EXPECT_EQ(runDosSimulatorThatCannotStart("qual:03 >x"), 1);

    const MessageBoxText badParameters = messageBox(
        "Error !!!", screen::red, "Your Indycar 2 is a DOS program and cannot get these parameters",
        "At most 126 characters, and none of < > | %", "Press any key to continue");
    EXPECT_EQ(presenter.boxes(), (std::vector<MessageBoxText>{qualifyingStartBox, badParameters}));
    EXPECT_FALSE(fs::exists(game / "x"));
}

TEST_F(QualifyingSession, SecondSessionAppendsNothingTwice) {
    ASSERT_EQ(run("qual:03:indy:42"), 0);
    // A copy of the whole state, taken before the second session works on the same paths. If the
    // second one added to them again, gamePath or a results path would grow and the comparisons
    // would fail.
    const korvant::SeasonState first = ctx.state;
    ASSERT_EQ(run("qual:03:indy:43"), 0);
    EXPECT_EQ(ctx.state.gamePath, first.gamePath);
    EXPECT_EQ(ctx.state.saveFilePath, trackText() + "racesave.bin");
    EXPECT_EQ(ctx.state.qualResultsPath, trackText() + "03qual.stn");
    // The session line shows that the log is from the second run, so the folder line is too.
    EXPECT_EQ(fs::path(logValue("folder: ")), game);
    EXPECT_EQ(logValue("session: "), "qual:03:indy:43");
}

TEST_F(QualifyingSession, GraphicsThatCannotComeBackStillLeaveOptionsAndFolderBack) {
    presenter.failOpenWith("no display");
    presenter.pushKey(' ');
    // :scribble makes the simulator really change the options. Without it, an unchanged file would
    // not show that the block had been put back before the exception left the session. No key is
    // queued for a closing box, because without graphics none can be shown.
    typeParameters("qual:03:indy:42:scribble");
    EXPECT_THROW(simulator::runQualifyingSession(graphics, ctx), platform::ProgramExit);
    // Only the 157 bytes of the block are compared: what the simulator wrote behind it stays.
    EXPECT_EQ(readFile(game / "gameopts.cfg").substr(0, 157), optionsPattern().substr(0, 157));
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
}

const MessageBoxText raceStartBox =
    messageBox("Info !", 0, "Now the game will start !!!!",
               "Please run the Race and save the race results with correct name",
               "You may also exit the race and return later to race, but do not save results",
               "Press any key to continue");

// Fixture for race sessions, with the same order of keys as for qualifying. While a race is open,
// drivers2.txt holds the varied ratings and drivers2.rnd the original roster; the backup's
// presence marks a roster that is already varied.
class RaceSession : public SessionTest {
protected:
    int run(std::string_view parameters) {
        presenter.pushKey(' ');
        typeParameters(parameters);
        presenter.pushKey(' ');
        return simulator::runRaceSession(graphics, ctx);
    }
    std::string roster() const { return readFile(carSet / "drivers2.txt"); }
    fs::path backup() const { return carSet / "drivers2.rnd"; }
};

TEST_F(RaceSession, WithResultsPutsTheRosterBack) {
    const std::string original = roster();
    EXPECT_EQ(run("race:03:indy:42"), 0);

    const MessageBoxText raceOver = messageBox("Info !", screen::white, "Race is over !!!!",
                                               "Now you can generate the standings and statistics",
                                               "Press any key to continue");
    EXPECT_EQ(presenter.boxes(), (std::vector<MessageBoxText>{raceStartBox, raceOver}));
    EXPECT_EQ(presenter.prompts(), std::vector<std::string>{std::string(parameterPrompt)});

    EXPECT_EQ(ctx.state.raceResultsPath,
              platform::lowerCase(gameFolderText) + "tracks\\indy\\03race.stn");
    // Three things close a finished race: the original text is back, the roster is read-only, and
    // the backup is gone. A backup left behind would make the next race take the roster for varied
    // already.
    EXPECT_EQ(roster(), original);
    EXPECT_TRUE(isReadOnly(carSet / "drivers2.txt"));
    EXPECT_FALSE(fs::exists(backup()));
    EXPECT_EQ(clock.pauses, std::vector<int>{2});
    EXPECT_EQ(presenter.opens(), 2);
    EXPECT_EQ(presenter.closes(), 1);
    EXPECT_EQ(readFile(game / "gameopts.cfg"), optionsPattern());
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
}

TEST_F(RaceSession, WithoutResultsStaysVariedAndTheRetryDoesNotVaryAgain) {
    const std::string original = roster();
    EXPECT_EQ(run("race:03:indy:42:nostn"), 1);

    // Built only after the run, because the session fills in raceResultsPath.
    const MessageBoxText noResults =
        messageBox("Error !!!", screen::red,
                   "Following file (Race results) was not found:", ctx.state.raceResultsPath,
                   "I can't generate the standings and statistics", "Press any key to continue");
    EXPECT_EQ(presenter.boxes(), (std::vector<MessageBoxText>{raceStartBox, noResults}));

    const std::string varied = roster();
    EXPECT_NE(varied, original);
    EXPECT_EQ(readFile(backup()), original);
    EXPECT_TRUE(isReadOnly(carSet / "drivers2.txt"));

    // The percentages depend on the clock, so with a new time a second variation would show as a
    // different roster. It would also risk the backup: saving the varied roster over it would lose
    // the original for good.
    clock.now += 1234;  // a later time would draw other percentages
    EXPECT_EQ(run("race:03:indy:42:nostn"), 1);
    EXPECT_EQ(roster(), varied);
    EXPECT_EQ(readFile(backup()), original);

    // This run saves results at last, so the roster comes back from the backup, which has held the
    // original through both failed attempts.
    EXPECT_EQ(run("race:03:indy:42"), 0);
    EXPECT_EQ(roster(), original);
    EXPECT_FALSE(fs::exists(backup()));
    EXPECT_TRUE(isReadOnly(carSet / "drivers2.txt"));
}

// A DOS simulator without DOSBox: the one box that says so, no box for the results it could
// not write; the roster stays varied, as after a race without results.
TEST_F(RaceSession, ADosSimulatorWithoutDosboxGivesOneBox) {
    const std::string original = roster();
    fs::remove(game / "indy.exe");
    writeFile(game / "INDY.EXE", "MZ" + std::string(30, '\0'));
    const fs::path emptyBin = temp / "bin";
    fs::create_directories(emptyBin);
    const testing_support::EnvironmentVariable path("PATH", emptyBin);
    const testing_support::EnvironmentVariable setting("KORVANT_DOSBOX", nullptr);
    presenter.pushKey(' ');
    typeParameters("race:03:indy:42");
    presenter.pushKey(' ');
    EXPECT_EQ(simulator::runRaceSession(graphics, ctx), 1);
    const std::vector<MessageBoxText> boxes = presenter.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], raceStartBox);
    // Only the first line is compared, since the hint on how to install DOSBox differs between
    // hosts.
    EXPECT_EQ(boxes[1].lines.at(0), "Your Indycar 2 is a DOS program and DOSBox was not found");
    EXPECT_EQ(presenter.pendingKeys(), 0u);
    // The roster is varied although the simulator never ran, so the variation is done before the
    // start is tried.
    EXPECT_NE(roster(), original);
    EXPECT_EQ(readFile(backup()), original);
    EXPECT_EQ(readFile(game / "gameopts.cfg"), optionsPattern());
    EXPECT_EQ(fs::path(platform::currentFolder()), own);
}

// A results file of an earlier attempt is no result of this one: the box names it as old,
// the file stays, and the roster stays varied for the next attempt, as without results.
TEST_F(RaceSession, AnEarlierAttemptsResultsFileCountsAsNoResults) {
    const std::string original = roster();
    EXPECT_EQ(run("race:03:indy:42"), 0);
    const fs::path results = game / "tracks/indy/03race.stn";
    const std::string earlier = readFile(results);
    // Drops the boxes of the successful first race, so that only those of the second attempt are
    // compared.
    presenter.screens.clear();

    // With :nostn the simulator leaves the file of the first race as it is. Its being there is not
    // enough for success: the session has to return 1 and treat the race as not yet run.
    EXPECT_EQ(run("race:03:indy:42:nostn"), 1);
    const MessageBoxText oldResults =
        messageBox("Error !!!", screen::red,
                   "The game saved no new results: this file is from an earlier session:",
                   ctx.state.raceResultsPath, "I can't generate the standings and statistics",
                   "Press any key to continue");
    EXPECT_EQ(presenter.boxes(), (std::vector<MessageBoxText>{raceStartBox, oldResults}));
    EXPECT_EQ(readFile(results), earlier);
    // The first race had put the roster back and removed the backup, so this attempt varied it
    // afresh and made a new backup from the original.
    EXPECT_NE(roster(), original);
    EXPECT_EQ(readFile(backup()), original);
}

}  // namespace
}  // namespace simulator_test
