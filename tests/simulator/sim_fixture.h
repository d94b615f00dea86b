#pragma once
// Test helpers for the game session code: a simulator installation in a temporary folder (the
// stand-in simulator as its executable), a started headless screen with the recording
// presenter of the test-support kit, and the roster most tests use.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "records/context.h"
#include "screen/graphics.h"
#include "support/environment.h"
#include "support/record_lines.h"
#include "support/recording_presenter.h"
#include "testkit/fake_clock.h"
#include "testkit/scratch_folder.h"

namespace simulator_test {

using testing_support::driverLine;
using testing_support::messageBox;
using testing_support::MessageBoxText;
using testing_support::RecordingPresenter;
using testing_support::rosterText;

// The car-set refresh's question and the message that closes it.
inline const MessageBoxText refreshQuestionBox =
    messageBox("Question !!!", 0, "Would you like to run patch to update carset",
               "with all the cars painting and 'drivers2.txt' values ?", "Select (Y=yes or N=no)",
               "WARNING: if you select NO - the standings may be incorrect !!!");
inline const MessageBoxText patchedBox =
    messageBox("Message !!!", 0, "Carset was patched with current race data",
               "Please report if any car painjobs are incorrect", "Press any key to continue");

// The roster most tests use: the player and four computer drivers.
std::string standardRoster();

// 300 bytes of a recognisable pattern for gameopts.cfg.
std::string optionsPattern(std::size_t size = 300);

// The whole simulator installation below the test's temporary folder, the season manager's
// own folder beside it, and a Context filled as start-up leaves it for race 3 at "indy".
class SessionTest : public ::testing::Test {
protected:
    SessionTest();
    void SetUp() override;

    // Types the parameter text and Enter into the input box.
    void typeParameters(std::string_view text);
    // The stand-in simulator's log of its last run.
    std::string simulatorLog() const;
    // The line of the log that begins with `key` (without the key), or empty.
    std::string logValue(std::string_view key) const;
    // The options block as the simulator read it, from its log.
    std::vector<unsigned> loggedOptions() const;

    testing_support::TempFolder temp;
    std::filesystem::path game, carSet, track, own;
    std::string gameFolderText;  // the game folder as a path text, ending in a separator
    RecordingPresenter presenter;
    screen::Graphics graphics{presenter};
    testing_support::FakeClock clock;
    korvant::Context ctx{clock};
};

// Makes a file standard input for the life of the object (a child started meanwhile
// inherits it), so that the stand-in's questions get answers instead of a terminal.
class StandardInputFrom : public testing_support::StreamRedirect {
public:
    explicit StandardInputFrom(const std::filesystem::path& file) : StreamRedirect(0, file) {}
};

}  // namespace simulator_test
