#include "platform/private_folder.h"

#include <windows.h>

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/host/windows/host_calls.h"

namespace platform {

namespace {

bool isPlainAscii(std::wstring_view text) {
    for (const wchar_t c : text) {
        if (c < 0x20 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

// The folder's short (8.3) path where its long one has letters beyond plain ASCII (a user
// named Zoé) and the short one has none: a program that reads its command line in the ANSI
// code page (DOSBox) then still finds the folder.
std::string plainestForm(const std::wstring& folder) {
    if (isPlainAscii(folder)) {
        return windows::toUtf8(folder);
    }
    std::wstring shortPath(MAX_PATH + 1, L'\0');
    const DWORD length =
        ::GetShortPathNameW(folder.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    if (length == 0 || length >= shortPath.size()) {
        return windows::toUtf8(folder);
    }
    shortPath.resize(length);
    return windows::toUtf8(isPlainAscii(shortPath) ? shortPath : folder);
}

}  // namespace

// The user's temporary folder is the user's alone; a folder made in it inherits that.
std::optional<PrivateFolder> PrivateFolder::make(std::string_view purpose) {
    wchar_t temporary[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temporary);
    if (length == 0 || length > MAX_PATH) {
        return std::nullopt;
    }
    const std::string stem = windows::toUtf8(temporary) + "korvant-" + std::string(purpose) + "-" +
                             std::to_string(::GetCurrentProcessId()) + "-";
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::string folder = stem + std::to_string(::GetTickCount() % 100000 + attempt);
        const std::wstring wide = windows::toWide(folder);
        if (::CreateDirectoryW(wide.c_str(), nullptr)) {
            return PrivateFolder(plainestForm(wide));
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    return std::nullopt;
}

PrivateFolder::~PrivateFolder() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(windows::toWide(path_)), ignored);
    }
}

}  // namespace platform
