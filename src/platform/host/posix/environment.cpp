#include "platform/environment.h"

#include <array>
#include <cstdlib>

extern char** environ;

namespace platform {

std::vector<std::string> environmentEntries() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    return entries;
}

namespace {

// What a program started from here needs: where the user's files are, where programs are,
// the display (X11, Wayland, the SDL video and audio driver chosen for it), the terminal and
// the locale. Loader (LD_*) and the other SDL variables are left out: they change what a
// program runs or where it writes.
constexpr std::array<std::string_view, 14> childVariables = {
    "HOME",       "PATH", "USER", "LOGNAME",  "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
    "XAUTHORITY", "TERM", "LANG", "LANGUAGE", "TZ",      "SDL_VIDEODRIVER", "SDL_AUDIODRIVER",
};

}  // namespace

bool isChildVariable(std::string_view name) {
    if (name.starts_with("LC_") && name.size() > 3) {
        return true;
    }
    for (const std::string_view variable : childVariables) {
        if (name == variable) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> environmentVariable(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace platform
