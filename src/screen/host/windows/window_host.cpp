// The window on Windows: the inside of a window goes where it is asked to (SDL adds the frame
// around it), and the video starts without a desktop too, so a window that cannot be made is
// the sign that none is reachable.
#include "screen/window_host.h"

namespace screen {

const WindowHost& windowHost() {
    static constexpr WindowHost host{
        "korvant needs a desktop to show its window, and none was found. SDL: ", false, true};
    return host;
}

}  // namespace screen
