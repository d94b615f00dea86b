/*
 * Reads and sets the process's current folder and drive, converting between UTF-8 texts and the
 * wide Windows calls.
 */
#include "platform/folders.h"

#include <windows.h>

#include "platform/paths.h"
#include "platform/windows/host_calls.h"

namespace platform {

std::string currentFolder() {
    const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) {
        return std::string();
    }
    std::wstring folder(needed, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(needed, folder.data());
    // The first call counts the final null, the second does not: "C:\race" gives 8, then 7. A
    // larger result means the folder changed in between.
    if (length == 0 || length >= needed) {
        return std::string();
    }
    folder.resize(length);
    return windows::toUtf8(folder);
}

bool setCurrentFolder(std::string_view path) {
    const std::string host = hostPath(path);
    return !host.empty() && ::SetCurrentDirectoryW(windows::toWide(host).c_str()) != 0;
}

// 0 is A:; a number outside 0 to 25 leaves the folder as it is.
void setCurrentDrive(int drive) {
    if (drive < 0 || drive >= 26) {
        return;
    }
    // "X:" alone is that drive's own current folder, as DOS keeps one per drive.
    const wchar_t name[3] = {static_cast<wchar_t>(L'A' + drive), L':', L'\0'};
    ::SetCurrentDirectoryW(name);
}

}  // namespace platform
