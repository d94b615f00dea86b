// Making a folder with its parents, one part after another, on the host's own folder calls.
#include "platform/host/host.h"
#include "platform/user_folders.h"

namespace platform {

bool makeFolders(const std::string& path, std::string& reason) {
    if (path.empty()) {
        reason = "no folder named";
        return false;
    }
    for (std::size_t end = host::firstMadePart(path) + 1; end <= path.size(); ++end) {
        if (end != path.size() && !host::isPathSeparator(path[end])) {
            continue;
        }
        const std::string part = path.substr(0, end);
        if (!host::makeOneFolder(part, reason)) {
            return false;
        }
        if (!isFolder(part)) {
            reason = part + " is not a folder";
            return false;
        }
    }
    return true;
}

}  // namespace platform
