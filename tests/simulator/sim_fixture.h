#pragma once
// Test helpers for the game session code: a simulator installation in a temporary folder (the
// stand-in simulator as its executable), a started headless screen whose presenter notes the
// message boxes and prompts it shows, and roster lines in their fixed columns.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "screen/graphics.h"
#include "screen/headless.h"
#include "records/context.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace simulator_test {

// What was on the screen while one key was awaited: a message box's title and its four
// lines (line 2 in whichever colour it has), and an input box's prompt.
struct ShownScreen {
    std::string title;
    std::array<std::string, 4> lines;
    int line2Colour = -1;  // -1 when line 2 is empty
    std::string prompt;
};

class RecordingPresenter : public screen::HeadlessPresenter {
public:
    void watch(const screen::Graphics* graphics) { graphics_ = graphics; }
    int waitKey(const screen::Pixels& pixels) override;

    // The message boxes shown, one entry per key awaited by a box.
    std::vector<ShownScreen> boxes() const;
    // The prompts of the input boxes shown (each box once).
    std::vector<std::string> prompts() const;

private:
    const screen::Graphics* graphics_ = nullptr;
    std::vector<ShownScreen> shown_;
};

// A roster driver line: car number at 7, the eight ratings right-aligned from 16, the name
// field from 48 and a tail of other columns after it.
std::string driverLine(int car, const std::array<int, 8>& ratings, std::string_view nameField);
// A roster of nine header lines and the given driver lines, CR LF line ends.
std::string rosterText(const std::vector<std::string>& driverLines);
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
    korvant::Context ctx{graphics, clock};
};

// Makes a file standard input for the life of the object (a child started meanwhile
// inherits it), so that the stand-in's questions get answers instead of a terminal.
class StandardInputFrom {
public:
    explicit StandardInputFrom(const std::filesystem::path& file);
    ~StandardInputFrom();
    StandardInputFrom(const StandardInputFrom&) = delete;
    StandardInputFrom& operator=(const StandardInputFrom&) = delete;

private:
    int saved_ = -1;
};

}  // namespace simulator_test
