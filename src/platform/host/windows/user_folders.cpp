/*
 * Finds the program's and the user's folders and does the Windows steps of making folders. Both
 * user folders come from environment variables through absoluteFromVariable, where an empty result
 * means no usable folder. Paths are widened for each system call and results turned back to UTF-8;
 * nothing is kept between calls.
 */
#include "platform/user_folders.h"

#include <windows.h>

#include "platform/file_status.h"
#include "platform/host/host.h"
#include "platform/host/windows/host_calls.h"
#include "platform/process.h"

namespace platform {

namespace {

// An environment variable's value; empty when it is unset or is no absolute path.
std::string absoluteFromVariable(const wchar_t* name) {
    const DWORD needed = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0) {
        return std::string();
    }
    std::wstring value(needed, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), needed);
    // The first call counted the closing null, this one does not; a length of needed or more means
    // the value grew in between.
    if (length == 0 || length >= needed) {
        return std::string();
    }
    value.resize(length);
    // "C:\x" and "\\server\x" pass; "C:x" does not, as it depends on the drive's current folder.
    const bool absolute =
        (value.size() >= 3 && value[1] == L':' && (value[2] == L'\\' || value[2] == L'/')) ||
        value.rfind(L"\\\\", 0) == 0;
    return absolute ? windows::toUtf8(value) : std::string();
}

}  // namespace

// An empty name leaves just the folder, with its closing separator; empty when the executable's
// path cannot be had.
std::string ownProgramFolder() {
    return host::besideOwnExecutable(std::string());
}

std::string userConfigFolder() {
    return absoluteFromVariable(L"APPDATA");
}

std::string userDataFolder() {
    const std::string local = absoluteFromVariable(L"LOCALAPPDATA");
    return local.empty() ? userConfigFolder() : local;
}

bool isFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(windows::toWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Windows starts a program by its name's extension, not by permission bits: nothing to give.
bool makeExecutable(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(windows::toWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES;
}

bool host::isPathSeparator(char c) {
    return c == '\\' || c == '/';
}

// Where the folders to make start: after "X:\" or "\\server\share\", which are no folders
// to make.
std::size_t host::firstMadePart(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':') {
        return path.size() >= 3 && isPathSeparator(path[2]) ? 3 : 2;
    }
    // For "\\srv\pub\a" the second separator after the prefix is at 9, so the result is 10;
    // without one the whole path is root.
    if (path.rfind("\\\\", 0) == 0 || path.rfind("//", 0) == 0) {
        std::size_t separators = 0;
        for (std::size_t i = 2; i < path.size(); ++i) {
            if (isPathSeparator(path[i]) && ++separators == 2) {
                return i + 1;
            }
        }
        return path.size();
    }
    // An empty path gives 0, since path[0] is then the null character.
    return isPathSeparator(path[0]) ? 1 : 0;
}

bool host::makeOneFolder(const std::string& path, std::string& reason) {
    if (::CreateDirectoryW(windows::toWide(path).c_str(), nullptr)) {
        return true;
    }
    const DWORD error = ::GetLastError();
    // The error is read before isFolder, whose own system call may overwrite it. isFolder accepts
    // a folder that exists though creation failed with another code.
    if (error == ERROR_ALREADY_EXISTS || isFolder(path)) {
        return true;
    }
    reason = systemReason(windows::errnoOf(error));
    return false;
}

std::string absoluteFolder(const std::string& path) {
    const std::wstring wide = windows::toWide(path);
    // With no buffer the call returns the size needed, closing null included. Any failure gives
    // the path back unchanged.
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return path;
    }
    std::wstring absolute(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), needed, absolute.data(), nullptr);
    if (length == 0 || length >= needed) {
        return path;
    }
    absolute.resize(length);
    return windows::toUtf8(absolute);
}

}  // namespace platform
