/*
 * Lays out a miniature season folder and runs korvant on it inside the fuzzing process, with
 * scripted keys and a clock that does not wait. The track names in the calendar match the folders
 * installSeason makes, and its two events match the reference files in races/01 and races/02.
 */
#include "support/season_install.h"

#include "formats/season_files.h"
#include "platform/clock.h"
#include "screen/headless.h"
#include "season/korvant.h"
#include "support/scratch_folder.h"

namespace fuzzing {

namespace {

// A clock whose pauses take no time.
class InstantClock : public platform::Clock {
public:
    std::int64_t seconds() override { return now_; }
    // Time still moves on by the pause, so code that compares seconds() before and after sees it
    // elapse.
    void pause(int seconds) override { now_ += seconds; }

private:
    // A fixed start gives every run the same times, so an input's result does not depend on the
    // day.
    std::int64_t now_ = 1'000'000'000;
};

constexpr std::string_view crlf = "\r\n";

}  // namespace

std::string seasonRoster() {
    std::string text;
    for (int i = 1; i <= 9; ++i) {
        text += "; header line " + std::to_string(i) + std::string(crlf);
    }
    text += "       1        100 100 100 100 100 100 100 100 Ann_Player                    \r\n";
    text += "       2         90  91  92  93  94  95  96  97 Bob_Computer                  \r\n";
    return text;
}

std::string seasonCalendar() {
    // Event from column 4, track from 25, the numbers from 37, the compass code at 66.
    return "2\r\n"
           "Season of the fuzz targets\r\n"
           "    Marlboro 500         michigan    28    50     60     1    2   NW\r\n"
           "    Detroit GP           detroit     26    45     55     2    3   SE\r\n";
}

std::string stateFileBytes(std::uint8_t raceByte, std::string_view path) {
    return formats::encodeStateFile(formats::raceNumberFromByte(raceByte), path);
}

void installSeason() {
    writeScratchFile("sim/indy.exe", "MZ");
    // A text literal of zero bytes would convert to an empty view, so the two bytes are built as a
    // string; as an archive they are a count of 0.
    writeScratchFile("sim/cars/wvydh78/wvydh78.dat", std::string(2, '\0'));
    writeScratchFile("sim/cars/wvydh78/drivers2.txt", seasonRoster());
    writeScratchFile("sim/tracks/michigan/michigan.dat", "track");
    writeScratchFile("sim/tracks/detroit/detroit.dat", "track");
    writeScratchFile("races/01/01qual.txt", "reference\r\n");
    writeScratchFile("races/02/02qual.txt", "reference\r\n");
}

// Presenter and clock are new for each call, so neither keys nor time carry over. Only running out
// of keys is caught; other exceptions leave the function.
int runKorvantBriefly() {
    screen::HeadlessPresenter presenter;
    presenter.pushKeys("n\x1b\x1b\x1b\x1b");
    InstantClock clock;
    try {
        return korvant::runKorvant(presenter, clock);
    } catch (const screen::KeyScriptExhausted&) {
        return -1;
    }
}

}  // namespace fuzzing
