// What the lock asks nothing of the host for: its holder moving from one object to another
// and letting the lock go at its end. The lock itself is in file_lock.cpp of each host.
#include <utility>

#include "platform/file_lock.h"

namespace platform {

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
