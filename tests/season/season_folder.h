#pragma once
// Test helpers for korvant's season control: a season folder with a simulator installation
// below it, calendar lines in their fixed columns, a presenter that keeps the screen of every
// key it was asked for, and reading a message box off such a screen.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/graphics.h"
#include "screen/headless.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace season_test {

// A headless presenter that keeps a copy of the screen each time a key is awaited, and can
// play the user closing the window at a given key.
class RecordingPresenter : public screen::HeadlessPresenter {
public:
    int waitKey(const screen::Pixels& pixels) override;
    // The window is closed when key number `index` (counted from 0) is awaited.
    void closeAtKey(std::size_t index) { closeAt_ = index; }

    std::vector<screen::Pixels> screens;  // the screen at each key awaited, in order

private:
    std::optional<std::size_t> closeAt_;
};

// A screen copy as a Graphics, for the screen probes.
class ScreenCopy {
public:
    explicit ScreenCopy(const screen::Pixels& pixels);
    const screen::Graphics& graphics() const { return graphics_; }
    int pixel(int x, int y) const { return graphics_.pixel(x, y); }

private:
    screen::HeadlessPresenter presenter_;
    screen::Graphics graphics_;
};

// The lines of the message box on a screen: line 1 to 4 (line 2 read in black or red).
struct BoxText {
    std::string line1, line2, line3, line4;
};
BoxText readMessageBox(const screen::Pixels& pixels);

// Text of a calendar race line: each field written at its column, blank in between.
struct RaceLineFields {
    std::string event = "Marlboro 500";
    std::string track = "michigan";
    std::string numbers = "28    50     60     1    2   NW";  // from column 37 on
};
std::string raceLine(const RaceLineFields& fields);
// The same with the track field written as given (no padding), the line ending after it.
std::string lineEndingInTrack(std::string_view trackText);

// The result of one in-process run of korvant.
struct RunResult {
    int status = -1;
    std::string output;  // what went to the text screen
};

// A season folder (the test's temporary folder, current while the test runs) with a simulator
// installation in sim/ below it: the executable, the car set's archive and roster, one track.
class SeasonFolder {
public:
    SeasonFolder();

    const std::filesystem::path& root() const { return temp_.path(); }
    std::filesystem::path operator/(std::string_view relative) const { return temp_ / relative; }

    // The simulator's executable as a host path: <root>/sim/indy.exe.
    std::string gamePath() const;

    void writeStateFile(std::uint8_t raceByte, std::string_view path);
    void writeStateFile(std::string_view bytes);
    std::string stateFileBytes() const;
    bool hasStateFile() const;

    // korvant.cal: the number line, a title line and the given race lines, CR LF ends.
    void writeCalendar(std::string_view countLine, const std::vector<std::string>& races);
    void writeCalendarText(std::string_view text);
    // races/NN/NNqual.txt.
    void writeQualifyingReference(int raceNumber);
    // A track of the simulator installed in `simFolder` (relative to the root).
    void addTrack(std::string_view name, std::string_view simFolder = "sim");
    // A simulator installation in `simFolder`: the executable, the car set's archive and roster.
    void installSimulator(std::string_view simFolder, std::string_view exeName);

    // A two-race calendar (michigan, detroit), its tracks in `simFolder` and the reference file
    // of race 1.
    void prepareSeason(std::string_view simFolder = "sim");
    // The same with the state file of race 1 naming sim/indy.exe.
    void prepareRaceOne();

    // Runs korvant in-process; a key awaited after the script ran out fails the test.
    RunResult run();

    RecordingPresenter presenter;
    testing_support::FakeClock clock;

private:
    testing_support::TempFolder temp_;
};

}  // namespace season_test
