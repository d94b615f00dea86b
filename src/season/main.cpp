// korvant: the season manager. It takes no arguments; the screen is an SDL2 window.
// "--help" and "--version" alone are answered before anything else runs.
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "screen/window.h"
#include "season/korvant.h"

namespace {

// Answers --help or --version; false for every other first argument.
bool answerInformationOption(int argc, char** argv) {
    if (argc < 2) {
        return false;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("korvant %s\n", KORVANT_VERSION);
        return true;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "Usage: korvant\n"
            "Runs the next race of the Indycar 2 season kept in the current folder\n"
            "(korvant.ini, korvant.cal and races/NN/).\n"
            "Keys: 1 qualifying, 2 race, 3 scoring, arrows and Enter choose, ESC leaves,\n"
            "Alt+Enter toggles full screen.\n"
            "  --help     show this text and exit\n"
            "  --version  show the version and exit\n"
            "See korvant(6).\n");
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (answerInformationOption(argc, argv)) {
        return 0;
    }
    auto presenter = screen::makeWindowPresenter();
    if (!presenter) {
        std::printf("Graphics error: %s\n", "this build has no window support");
        return 1;
    }
    platform::SystemClock clock;
    return korvant::runKorvant(*presenter, clock);
}
