#pragma once
// The SDL2 window presenter: a window at a whole multiple of 640 x 480 that fits the desktop,
// resizable with the aspect kept, Alt+Enter toggles full screen, redrawn when uncovered while
// a key is awaited, and a close request thrown as CloseRequested.
#include <memory>

#include "screen/graphics.h"

namespace screen {

// A window presenter, or nullptr when the program was built without SDL2.
std::unique_ptr<Presenter> makeWindowPresenter();

}  // namespace screen
