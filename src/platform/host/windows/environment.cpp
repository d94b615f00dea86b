#include "platform/environment.h"

#include <windows.h>

#include <array>
#include <cwchar>

#include "platform/host/windows/host_calls.h"
#include "platform/text.h"

namespace platform {

std::vector<std::string> environmentEntries() {
    std::vector<std::string> entries;
    wchar_t* block = ::GetEnvironmentStringsW();
    if (block == nullptr) {
        return entries;
    }
    // "NAME=value\0NAME=value\0\0"; the entries Windows keeps for its drives ("=C:=C:\...")
    // are no variables of the program's.
    for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        if (entry[0] != L'=') {
            entries.push_back(windows::toUtf8(entry));
        }
    }
    ::FreeEnvironmentStringsW(block);
    return entries;
}

namespace {

// What a program started from here needs: the system's own folders and names (without
// SystemRoot not even a console program starts), the user's folders, where programs are, and
// the SDL video and audio driver chosen for the display.
constexpr std::array<std::string_view, 30> childVariables = {
    "SystemRoot",
    "SystemDrive",
    "windir",
    "ComSpec",
    "PATH",
    "PATHEXT",
    "TEMP",
    "TMP",
    "USERPROFILE",
    "USERNAME",
    "USERDOMAIN",
    "HOMEDRIVE",
    "HOMEPATH",
    "APPDATA",
    "LOCALAPPDATA",
    "ProgramData",
    "ALLUSERSPROFILE",
    "PUBLIC",
    "ProgramFiles",
    "ProgramFiles(x86)",
    "ProgramW6432",
    "CommonProgramFiles",
    "CommonProgramFiles(x86)",
    "CommonProgramW6432",
    "COMPUTERNAME",
    "OS",
    "NUMBER_OF_PROCESSORS",
    "PROCESSOR_ARCHITECTURE",
    "SDL_VIDEODRIVER",
    "SDL_AUDIODRIVER",
};

}  // namespace

// Windows matches variable names without regard to case.
bool isChildVariable(std::string_view name) {
    const std::string lower = lowerCase(name);
    for (const std::string_view variable : childVariables) {
        if (lower == lowerCase(variable)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> environmentVariable(std::string_view name) {
    const std::wstring wide = windows::toWide(name);
    std::wstring value(64, L'\0');
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length =
            ::GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
            return std::nullopt;
        }
        if (length < value.size()) {
            value.resize(length);
            return windows::toUtf8(value);
        }
        value.resize(length);
    }
}

}  // namespace platform
