/*
 * Finds the program's own folder and the user's folders on a POSIX host, and tests, makes and
 * resolves paths there. Nothing is kept between calls: the link, the environment and the file
 * system are read afresh.
 */
#include "platform/user_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host/host.h"

namespace platform {

std::string ownProgramFolder() {
    std::array<char, 4096> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0) {
        return std::string();
    }
    std::string folder(self.data(), static_cast<std::size_t>(length));
    // The last slash stays, so a file name can be appended directly: /opt/x/tool gives /opt/x/.
    folder.resize(folder.rfind('/') + 1);
    return folder;
}

std::string userConfigFolder() {
    return userFolderFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), ".config");
}

std::string userDataFolder() {
    return userFolderFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), ".local/share");
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeExecutable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    const mode_t mode = info.st_mode & 07777;
    const mode_t readBits = mode & (S_IRUSR | S_IRGRP | S_IROTH);
    // Read bits moved down two places are the execute bits of the same classes: 0640 adds 0110 and
    // becomes 0750.
    return ::chmod(path.c_str(), mode | (readBits >> 2)) == 0;
}

bool host::isPathSeparator(char c) {
    return c == '/';
}

// A root "/" is made as it is found: it is there.
std::size_t host::firstMadePart(const std::string&) {
    return 0;
}

bool host::makeOneFolder(const std::string& path, std::string& reason) {
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

// When realpath cannot resolve the path, as for a folder not yet made, it comes back as given,
// perhaps still relative.
std::string absoluteFolder(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string absolute = resolved;
    std::free(resolved);
    return absolute;
}

}  // namespace platform
