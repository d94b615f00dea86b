// The text for the player with its paths in the host's own form.
#include "platform/host_kind.h"
#include "platform/paths.h"

namespace platform {

std::string withHostSeparators(std::string_view text) {
    std::string shown(text);
    if constexpr (!windowsHost) {
        for (char& c : shown) {
            if (c == '\\') {
                c = '/';
            }
        }
    }
    return shown;
}

}  // namespace platform
