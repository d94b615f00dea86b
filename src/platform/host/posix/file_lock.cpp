/*
 * Opens a lock file, takes an exclusive flock lock on it without waiting, and reads or writes a
 * short note in it, all through one descriptor that keeps the lock until release closes it.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/host/host.h"

namespace platform {

namespace {

// A longer note is cut when read back: of 70 bytes, readNote gives the first 64.
constexpr std::size_t noteLimit = 64;

}  // namespace

// O_NONBLOCK keeps a FIFO from hanging the open.
int host::openLockFile(const std::string& host) {
    const int fd =
        ::open(host.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

FileLock::Status host::lockWithoutWaiting(int fd) {
    int result = 0;
    do {
        // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK, which becomes Busy;
        // other errors become Failed.
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        return FileLock::Status::Held;
    }
    return errno == EWOULDBLOCK ? FileLock::Status::Busy : FileLock::Status::Failed;
}

bool FileLock::writeNote(std::string_view note) {
    // The file is emptied first, so a shorter note leaves no tail of a longer one.
    if (!held() || ::ftruncate(fd_, 0) != 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < note.size()) {
        // A write may take only part of the note, so done is also the file offset.
        const ssize_t n =
            ::pwrite(fd_, note.data() + done, note.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string FileLock::readNote() const {
    if (fd_ < 0) {
        return {};
    }
    std::array<char, noteLimit> buffer{};
    const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), 0);
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}

void FileLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the only descriptor of the open file lets the lock go
        fd_ = -1;
    }
    status_ = Status::Failed;
}

std::string processIdText() {
    return std::to_string(static_cast<long>(::getpid()));
}

}  // namespace platform
