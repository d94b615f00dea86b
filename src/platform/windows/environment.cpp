/*
 * Reads the process environment through the wide Windows calls, as a whole block or one variable
 * at a time, and returns it as UTF-8.
 */
#include "platform/environment.h"

#include <windows.h>

#include <cwchar>

#include "platform/windows/host_calls.h"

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

std::optional<std::string> environmentVariable(std::string_view name) {
    const std::wstring wide = windows::toWide(name);
    std::wstring value(64, L'\0');
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length =
            ::GetEnvironmentVariableW(wide.c_str(), value.data(), static_cast<DWORD>(value.size()));
        // An empty variable also gives length 0, so only the error code, cleared before the call,
        // tells it from an unset one.
        if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
            return std::nullopt;
        }
        // 63 characters fit and return 63; 64 return 65, the size with the final null, and the
        // loop asks again with that.
        if (length < value.size()) {
            value.resize(length);
            return windows::toUtf8(value);
        }
        value.resize(length);
    }
}

}  // namespace platform
