#include "platform/private_folder.h"

#include <windows.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/host/windows/host_calls.h"

namespace platform {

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
        if (::CreateDirectoryW(windows::toWide(folder).c_str(), nullptr)) {
            return PrivateFolder(folder);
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
