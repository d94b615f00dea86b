/*
 * Checks, lists, creates and removes folders, passing each path through hostPath before the system
 * call. Failure comes back as false or an empty optional, so an empty folder's listing stays
 * distinct from a failed one.
 */
#include "platform/folder_entries.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/paths.h"

namespace platform {

bool isPlainFolder(std::string_view path) {
    struct stat info {};
    return ::lstat(hostPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::vector<std::string>> folderEntries(std::string_view folder) {
    const std::string host = folder.empty() ? std::string(".") : hostPath(folder);
    DIR* dir = ::opendir(host.c_str());
    if (dir == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it
    // starts at zero.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    // Taken before closedir, which may change errno itself.
    const bool failed = errno != 0;
    ::closedir(dir);
    if (failed) {
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool makeFolder(std::string_view path) {
    if (::mkdir(hostPath(path).c_str(), 0777) == 0) {
        return true;
    }
    // A folder already there counts as success; a file or a link of that name does not.
    return errno == EEXIST && isPlainFolder(path);
}

bool removeEmptyFolder(std::string_view path) {
    return ::rmdir(hostPath(path).c_str()) == 0;
}

}  // namespace platform
