#include "platform/paths.h"

#include <windows.h>

#include "platform/host/host.h"
#include "platform/host/windows/host_calls.h"

namespace platform {

namespace host {

namespace {

DWORD attributesOfHostPath(const std::string& path) {
    return ::GetFileAttributesW(windows::toWide(path).c_str());
}

}  // namespace

bool pathExists(const std::string& path) {
    return attributesOfHostPath(path) != INVALID_FILE_ATTRIBUTES;
}

bool isRegularFile(const std::string& path) {
    const DWORD attributes = attributesOfHostPath(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string entryPath(const std::string& folder, std::string_view name) {
    std::string path = folder.empty() ? std::string(".") : folder;
    if (!isSeparator(path.back()) && path.back() != ':') {
        path += '\\';
    }
    path += name;
    return path;
}

// Windows itself matches names without regard to case: the spelling given is the only one
// to try, and the entry's own spelling is the one the folder holds.
std::optional<std::string> findEntry(const std::string& folder, std::string_view name,
                                     bool (*accept)(const std::string& path)) {
    if (!accept(entryPath(folder, name))) {
        return std::nullopt;
    }
    if (name.find_first_of("*?") == std::string_view::npos) {
        WIN32_FIND_DATAW entry{};
        const HANDLE search =
            ::FindFirstFileW(windows::toWide(entryPath(folder, name)).c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            ::FindClose(search);
            return windows::toUtf8(entry.cFileName);
        }
    }
    return std::string(name);
}

}  // namespace host

// A DOS path text is already a Windows path: drives and case mean what they mean to DOS.
// Separators are made backslashes, so that every host path has one spelling.
std::string hostPath(std::string_view dosPath) {
    std::string result(dosPath);
    for (char& c : result) {
        if (c == '/') {
            c = '\\';
        }
    }
    return result;
}

// Windows keeps no folder listings for the match of names: there is nothing to keep exact.
OwnChangesOnly::OwnChangesOnly() = default;

OwnChangesOnly::~OwnChangesOnly() = default;

}  // namespace platform
