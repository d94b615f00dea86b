/*
 * Lists, tests, makes and removes folders through Win32 calls, taking UTF-8 paths that hostPath
 * puts in the host's form and toWide turns into UTF-16. Failures come back as false or an empty
 * optional, without the error code. No state is kept between calls, so an answer holds only for
 * the moment of the host call behind it.
 */
#include "platform/folder_entries.h"

#include <windows.h>

#include <algorithm>

#include "platform/host/windows/host_calls.h"
#include "platform/paths.h"

namespace platform {

namespace {

DWORD attributesOf(std::string_view path) {
    return ::GetFileAttributesW(windows::toWide(hostPath(path)).c_str());
}

bool namesFolder(std::string_view path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The search pattern for every entry of a host folder.
std::wstring everyEntryOf(const std::string& host) {
    std::wstring pattern = windows::toWide(host);
    // A bare drive gets no backslash: "C:*" lists that drive's current folder, while "C:\*" would
    // list its root.
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/' &&
        pattern.back() != L':') {
        pattern += L'\\';
    }
    return pattern + L'*';
}

}  // namespace

// A folder itself: a junction or a symbolic link to a folder is a reparse point, not one.
bool isPlainFolder(std::string_view path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

std::optional<std::vector<std::string>> folderEntries(std::string_view folder) {
    const std::string host = folder.empty() ? std::string(".") : hostPath(folder);
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileExW(everyEntryOf(host).c_str(), FindExInfoBasic, &entry,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return std::nullopt;  // even an empty folder has "." and ".."
    }
    std::vector<std::string> names;
    do {
        const std::string name = windows::toUtf8(entry.cFileName);
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    } while (::FindNextFileW(search, &entry));
    // Read before FindClose, which may change the last error. A listing cut short by an error is
    // dropped whole rather than returned as if complete.
    const bool failed = ::GetLastError() != ERROR_NO_MORE_FILES;
    ::FindClose(search);
    if (failed) {
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool makeFolder(std::string_view path) {
    if (::CreateDirectoryW(windows::toWide(hostPath(path)).c_str(), nullptr)) {
        return true;
    }
    // A folder already there, or a junction to one, counts as success; a file of that name does
    // not.
    return ::GetLastError() == ERROR_ALREADY_EXISTS && namesFolder(path);
}

bool removeEmptyFolder(std::string_view path) {
    return ::RemoveDirectoryW(windows::toWide(hostPath(path)).c_str()) != 0;
}

}  // namespace platform
