#include "platform/folders.h"

#include <windows.h>

#include "platform/host/windows/host_calls.h"
#include "platform/paths.h"

namespace platform {

std::string currentFolder() {
    const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) {
        return std::string();
    }
    std::wstring folder(needed, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(needed, folder.data());
    if (length == 0 || length >= needed) {
        return std::string();
    }
    folder.resize(length);
    return windows::toUtf8(folder);
}

namespace {

// The folder's path as the disk spells it ("Season\Races" for "season\races"), from a handle
// of the folder itself; empty when it cannot be told. A path given with any case of its names
// leads to the same folder, and the current folder is told with the names' own spelling, as a
// POSIX host tells it.
std::wstring spelledAsOnDisk(const std::string& host) {
    const HANDLE folder = windows::openForAttributes(host);
    if (folder == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::wstring path(MAX_PATH, L'\0');
    DWORD length =
        ::GetFinalPathNameByHandleW(folder, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length >= path.size()) {
        path.resize(length);
        length =
            ::GetFinalPathNameByHandleW(folder, path.data(), static_cast<DWORD>(path.size()), 0);
    }
    ::CloseHandle(folder);
    if (length == 0 || length >= path.size()) {
        return {};
    }
    path.resize(length);
    // The long-path prefix taken off, so that the folder reads as programs are given paths:
    // "\\?\C:\x" as "C:\x", "\\?\UNC\server\x" as "\\server\x".
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        return L"\\\\" + path.substr(8);
    }
    if (path.rfind(L"\\\\?\\", 0) == 0) {
        return path.substr(4);
    }
    return path;
}

}  // namespace

bool setCurrentFolder(std::string_view path) {
    const std::string host = hostPath(path);
    if (host.empty() || !::SetCurrentDirectoryW(windows::toWide(host).c_str())) {
        return false;
    }
    // Now that it is current, ".." and the like are resolved; the disk's spelling is taken.
    const std::wstring spelled = spelledAsOnDisk(".");
    if (!spelled.empty()) {
        ::SetCurrentDirectoryW(spelled.c_str());
    }
    return true;
}

void setCurrentDrive(int drive) {
    if (drive < 0 || drive >= 26) {
        return;
    }
    // "X:" alone is that drive's own current folder, as DOS keeps one per drive.
    const wchar_t name[3] = {static_cast<wchar_t>(L'A' + drive), L':', L'\0'};
    ::SetCurrentDirectoryW(name);
}

}  // namespace platform
