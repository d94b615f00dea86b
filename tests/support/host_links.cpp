#include "support/host_links.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/process.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Whether something of that name is there, a link that leads nowhere or in a loop included
// (which Wine, following every link, can tell only by the error it gives).
bool isThere(const fs::path& path) {
#ifdef _WIN32
    if (::GetFileAttributesW(path.wstring().c_str()) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const DWORD error = ::GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
#else
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
#endif
}

#ifdef _WIN32
// The Linux path of a Windows path under Wine; nothing elsewhere.
std::optional<std::string> wineUnixPath(const fs::path& path) {
    using Convert = char* (*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unix = convert != nullptr ? convert(path.wstring().c_str()) : nullptr;
    if (unix == nullptr) {
        return std::nullopt;
    }
    std::string text(unix);
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return text;
}

// Runs one of Linux's own programs under Wine and waits until `done` says it has done its work.
template <typename Done>
bool runLinuxProgram(const char* path, const std::vector<std::string>& arguments, Done done) {
    platform::host::runChild(path, arguments);
    for (int wait = 0; wait < 100 && !done(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}
#endif

}  // namespace

bool makeHostLink(const fs::path& target, const fs::path& link, bool folder) {
    std::error_code ignored;
    if (folder) {
        fs::create_directory_symlink(target, link, ignored);
    } else {
        fs::create_symlink(target, link, ignored);
    }
    if (isThere(link)) {
        return true;
    }
#ifdef _WIN32
    const std::optional<std::string> unixLink = wineUnixPath(link);
    const std::optional<std::string> unixTarget =
        target.is_absolute() ? wineUnixPath(target) : target.generic_string();
    if (!unixLink || !unixTarget) {
        return false;
    }
    return runLinuxProgram("Z:\\bin\\ln", {"ln", "-s", *unixTarget, *unixLink},
                           [&] { return isThere(link); });
#else
    return false;
#endif
}

void removeHostLink(const fs::path& link) {
#ifdef _WIN32
    if (const std::optional<std::string> unixLink = wineUnixPath(link)) {
        runLinuxProgram("Z:\\bin\\rm", {"rm", "-f", *unixLink}, [&] { return !isThere(link); });
        return;
    }
#endif
    std::error_code ignored;
    fs::remove(link, ignored);
}

}  // namespace testing_support
