/*
 * Opens a lock file, takes an exclusive lock on it without waiting, and keeps a short note at the
 * file's start. A program whose lock attempt comes back Busy still has an open descriptor and can
 * read the holder's note through it. The descriptor owns the Windows handle, so closing it ends
 * both the access and the lock.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>

#include "platform/host/host.h"
#include "platform/host/windows/host_calls.h"

namespace platform {

namespace {

constexpr std::size_t noteLimit = 64;

// Windows' byte-range locks keep other openers from reading the bytes they cover: the lock
// is taken on one byte far past the note, so that a refused program can still read the note.
constexpr DWORD lockedByteHigh = 0x40000000;

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

OVERLAPPED at(DWORD offset, DWORD high = 0) {
    OVERLAPPED position{};
    position.Offset = offset;
    position.OffsetHigh = high;
    return position;
}

}  // namespace

// A C runtime descriptor; a reparse point is opened as itself, and so refused.
int host::openLockFile(const std::string& host) {
    const HANDLE file =
        ::CreateFileW(windows::toWide(host).c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return -1;
    }
    // The checks run on the opened handle, not on the name, so the name cannot be switched to
    // something else between check and use.
    BY_HANDLE_FILE_INFORMATION info{};
    const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (!::GetFileInformationByHandle(file, &info) || (info.dwFileAttributes & notPlain) != 0 ||
        ::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return -1;
    }
    // From here on the descriptor owns the handle and _close closes both; only when no descriptor
    // could be made is the handle still closed directly.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
    }
    return fd;
}

FileLock::Status host::lockWithoutWaiting(int fd) {
    OVERLAPPED byte = at(0, lockedByteHigh);
    if (::LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &byte)) {
        return FileLock::Status::Held;
    }
    // A lock violation means someone else holds the byte; other errors say nothing about a holder
    // and count as Failed.
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? FileLock::Status::Busy
                                                    : FileLock::Status::Failed;
}

bool FileLock::writeNote(std::string_view note) {
    if (!held()) {
        return false;
    }
    const HANDLE file = handleOf(fd_);
    LARGE_INTEGER start{};
    // SetEndOfFile cuts at the file pointer, so the pointer goes to 0 first. Emptying the file
    // keeps the tail of a longer old note from surviving behind a shorter new one.
    if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(file)) {
        return false;
    }
    OVERLAPPED position = at(0);
    DWORD written = 0;
    return ::WriteFile(file, note.data(), static_cast<DWORD>(note.size()), &written, &position) &&
           written == note.size();
}

// Needs an open descriptor, not the lock. At most 64 bytes come back, and a failed read gives the
// same empty string as an empty file.
std::string FileLock::readNote() const {
    if (fd_ < 0) {
        return {};
    }
    std::array<char, noteLimit> buffer{};
    OVERLAPPED position = at(0);
    DWORD got = 0;
    if (!::ReadFile(handleOf(fd_), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                    &position)) {
        return {};
    }
    return std::string(buffer.data(), got);
}

void FileLock::release() {
    if (fd_ >= 0) {
        ::_close(fd_);  // closing the handle lets the lock go
        // With -1 here a second release closes nothing.
        fd_ = -1;
    }
    status_ = Status::Failed;
}

std::string processIdText() {
    return std::to_string(static_cast<unsigned long>(::GetCurrentProcessId()));
}

}  // namespace platform
