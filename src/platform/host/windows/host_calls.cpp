/*
 * Turns texts, error codes and handles from the forms the Windows calls use into those the rest of
 * the program uses, and back for texts. Each text conversion asks the host for the length first,
 * then fills a buffer of that size. A handle from openForAttributes can be questioned by factsOf
 * and finalPath; neither closes it, so the caller must. lastErrno reads the thread's last error,
 * so it has to come before any other host call that could replace it.
 */
#include "platform/host/windows/host_calls.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

namespace platform::windows {

std::wstring toWide(std::string_view text) {
    if (text.empty()) {
        // The host call treats a length of 0 as an error, so empty text is answered here.
        return {};
    }
    const int size = static_cast<int>(text.size());
    // With an explicit size that leaves out a terminating null, none is counted or written: the
    // length is exactly that of the wide text.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string toUtf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

int errnoOf(unsigned long windowsError) {
    switch (windowsError) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_CURRENT_DIRECTORY:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_BUSY:
            return EBUSY;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            return EPIPE;
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_PARAMETER:
        case ERROR_DIRECTORY:
        case ERROR_NEGATIVE_SEEK:
            return EINVAL;
        case ERROR_DIR_NOT_EMPTY:
            return ENOTEMPTY;
        default:
            return EIO;
    }
}

int lastErrno() {
    return errnoOf(::GetLastError());
}

// The host opens a folder this way only with FILE_FLAG_BACKUP_SEMANTICS. A link is followed, as
// FILE_FLAG_OPEN_REPARSE_POINT is not given, so the handle is that of what the link leads to.
void* openForAttributes(const std::string& hostPath) {
    return ::CreateFileW(toWide(hostPath.empty() ? std::string(".") : hostPath).c_str(),
                         FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<HandleFacts> factsOf(void* handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        return std::nullopt;
    }
    return HandleFacts{info.dwFileAttributes, info.dwVolumeSerialNumber,
                       (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::wstring finalPath(void* handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0) {
            return {};
        }
        // On success the length leaves out the terminating null, so it is below the buffer's size.
        // Otherwise it is the size needed: if that is 300, the buffer grows to 301 and the call is
        // made again.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
}

bool sameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring entryOf(const std::wstring& folder, const std::wstring& name) {
    // A drive's root already ends in a backslash: "C:\" and "a" give "C:\a".
    return folder.ends_with(L'\\') ? folder + name : folder + L'\\' + name;
}

bool isDeviceName(std::string_view name) {
    std::string base(name.substr(0, name.find('.')));
    // "COM1 .txt" is cut to "COM1 ", loses its blank here and is lowered to "com1", a device. For
    // a base of blanks alone npos + 1 wraps to 0, so the whole base is erased.
    base.erase(base.find_last_not_of(' ') + 1);
    for (char& ch : base) {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    static constexpr std::array<std::string_view, 6> plain = {"con", "prn",    "aux",
                                                              "nul", "conin$", "conout$"};
    if (std::find(plain.begin(), plain.end(), base) != plain.end()) {
        return true;
    }
    // The exact size keeps longer names out: "com1" is a device, "com10" is not.
    return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) &&
           base[3] >= '0' && base[3] <= '9';
}

}  // namespace platform::windows
