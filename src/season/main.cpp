// korvant: the season manager. It takes no arguments; the screen is an SDL2 window.
#include <cstdio>

#include "platform/clock.h"
#include "screen/window.h"
#include "season/korvant.h"

int main() {
    auto presenter = screen::makeWindowPresenter();
    if (!presenter) {
        std::printf("Graphics error: %s\n", "this build has no window support");
        return 1;
    }
    platform::SystemClock clock;
    return korvant::runKorvant(*presenter, clock);
}
