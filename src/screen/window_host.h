#pragma once
// Internal to the screen layer: what the window presenter must know of the host's desktop.
// Each host gives it in host/<host>/window_host.cpp.

namespace screen {

struct WindowHost {
    // Said before SDL's own reason when no display can be reached: a player who started
    // korvant from a text console or over ssh learns what is missing.
    const char* noDesktop;
    // A new window's place names its frame (the window manager puts the frame there) rather
    // than its inside (SDL adds the frame around it).
    bool placeNamesFrame;
    // The host starts its video without a desktop too: there a window that cannot be made is
    // the sign that none is reachable.
    bool windowFailureMeansNoDesktop;
};

const WindowHost& windowHost();

}  // namespace screen
