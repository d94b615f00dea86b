// The window on X11 or Wayland: the window manager puts the frame where a window is asked to
// be, and a missing display is told by the video's start.
#include "screen/window_host.h"

namespace screen {

const WindowHost& windowHost() {
    static constexpr WindowHost host{
        "korvant needs a desktop (X11 or Wayland) to show its window, and none was found. SDL: ",
        true, false};
    return host;
}

}  // namespace screen
