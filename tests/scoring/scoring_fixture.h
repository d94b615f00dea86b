#pragma once
// Test helpers for the scoring: a started headless screen whose presenter keeps every message
// box it shows, a Context for race 3 at "indy" with its files in the test's temporary folder,
// and the lines of the files the scoring reads, in their fixed columns.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/context.h"
#include "screen/graphics.h"
#include "support/fault_sweep.h"
#include "support/recording_presenter.h"
#include "testkit/crlf_text.h"
#include "testkit/fake_clock.h"
#include "testkit/scratch_folder.h"

namespace scoring_test {

using ShownBox = testing_support::MessageBoxText;

// A line with `text` placed at `column` over blanks (the line grows as needed).
std::string placed(std::string line, std::size_t column, std::string_view text);

// A result line of a captured race: finishing position at 1, "#" and the car at 5, starting
// position at 9, the name at 20, laps completed at 54, laps led at 60.
std::string resultLine(int finish, int car, int start, std::string_view name, int lcompl, int lled);

// The text with each line feed written as CR LF, as text mode writes it on disk.
using testing_support::withCrLf;

// A saved game of `size` bytes of a pattern (byte i is i mod 251), with the given 16-bit
// little-endian lap times at 821 + 81 x i.
std::string racesaveBytes(const std::vector<unsigned>& lapTimes, std::size_t size = 4500);

// A Context as start-up and the sessions leave it for race 3 at "indy" (the kit's scoring
// season): the roster in carset\, the simulator's files in track\, korvant's own folder the
// current one (the test's temporary folder).
class ScoringTest : public ::testing::Test {
protected:
    ScoringTest();

    // Writes a file below the temporary folder.
    void write(std::string_view relative, std::string_view bytes) const;
    std::string read(std::string_view relative) const;
    bool exists(std::string_view relative) const;
    // The names of the files in the temporary (own) folder, sorted.
    std::vector<std::string> ownFiles() const;

    // Runs `attempt` once counting the platform's file calls, then again with each of those
    // calls failing in turn, `prepare` making the files afresh before every run. A failed
    // run must have shown a message box; `check` then looks at the files, told whether the
    // run succeeded. The calls of `kinds` fail; with `reasonShown` the box of a failed run
    // gives the system's reason first on its third line.
    void tryEveryFault(
        const std::function<void()>& prepare, const std::function<bool()>& attempt,
        const std::function<void(bool succeeded)>& check,
        const std::vector<platform::FileCall>& kinds = testing_support::everyFileCall(),
        bool reasonShown = false);

    // The scoring's rules on ctx as korvant's steps run them, each followed by the box its
    // failure shows: the grid of ctx.drivers, the capture of the simulator's file and the
    // scoring of the captured race (0 on success, 1 on failure).
    bool computeGrid(bool playerFound);
    bool capture(std::string_view simResultsPath);
    int score();

    testing_support::TempFolder temp;
    testing_support::RecordingPresenter presenter;
    screen::Graphics graphics{presenter};
    testing_support::FakeClock clock;
    korvant::Context ctx{clock};
};

}  // namespace scoring_test
