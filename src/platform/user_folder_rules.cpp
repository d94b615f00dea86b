// The base directory rules of user_folders.h, a pure function of the variables' values: the
// same on every host.
#include "platform/user_folders.h"

namespace platform {

std::string userFolderFrom(const char* xdgValue, const char* home, std::string_view homeRelative) {
    // The base directory rules: a relative value is invalid and is ignored.
    if (xdgValue != nullptr && xdgValue[0] == '/') {
        return xdgValue;
    }
    if (home != nullptr && home[0] == '/') {
        std::string folder = home;
        if (folder.back() != '/') {
            folder += '/';
        }
        return folder + std::string(homeRelative);
    }
    return std::string();
}

}  // namespace platform
