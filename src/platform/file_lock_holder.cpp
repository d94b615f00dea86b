// What the lock asks nothing of the host for: taking it in its two steps, its holder moving
// from one object to another and letting the lock go at its end. The host's calls are in
// file_lock.cpp of each host.
#include <utility>

#include "platform/file_lock.h"
#include "platform/host/host.h"
#include "platform/paths.h"

namespace platform {

FileLock FileLock::tryLock(std::string_view path) {
    FileLock lock;
    lock.fd_ = host::openLockFile(hostPath(path));
    if (lock.fd_ >= 0) {
        lock.status_ = host::lockWithoutWaiting(lock.fd_);
    }
    return lock;
}

FileLock::~FileLock() {
    release();
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), status_(std::exchange(other.status_, Status::Failed)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        status_ = std::exchange(other.status_, Status::Failed);
    }
    return *this;
}

}  // namespace platform
