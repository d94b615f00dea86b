// The window presenter's key bytes as a program shows them: opens the window and prints each
// DOS key byte it gives, in decimal, until "q" or a close request. The window test presses
// every kind of key in it through the host's own key events.
#include <cstdio>
#include <string>

#include "screen/window.h"

int main() {
    auto presenter = screen::makeWindowPresenter();
    std::string error;
    if (!presenter || !presenter->open(error)) {
        std::fprintf(stderr, "key_echo: no window: %s\n", error.c_str());
        return 1;
    }
    const screen::Pixels pixels(std::size_t{screen::screenWidth} * screen::screenHeight,
                                screen::blue);
    try {
        for (int byte = 0; byte != 'q';) {
            byte = presenter->waitKey(pixels);
            std::printf("%d ", byte);
            std::fflush(stdout);
        }
    } catch (const screen::CloseRequested&) {
    }
    std::printf("\n");
    return 0;
}
