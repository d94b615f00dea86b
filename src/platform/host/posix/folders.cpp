/*
 * Reads and changes the process's current folder; a current drive has no counterpart here, so
 * setting one does nothing.
 */
#include "platform/folders.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/paths.h"

namespace platform {

std::string currentFolder() {
    std::vector<char> buffer(256);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            return std::string(buffer.data());
        }
        // Only ERANGE means the buffer was too small, and it doubles from 256 to 512 and so on;
        // other errors give an empty string.
        if (errno != ERANGE) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool setCurrentFolder(std::string_view path) {
    const std::string host = hostPath(path);
    return !host.empty() && ::chdir(host.c_str()) == 0;
}

void setCurrentDrive(int drive) {
    (void)drive;  // one file tree on POSIX: there is no drive to change
}

}  // namespace platform
