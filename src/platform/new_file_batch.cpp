#include "platform/new_file_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/fault_seam.h"
#include "platform/folder_listings.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace platform {

namespace {

constexpr mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t newFileBits = 0666;

// The permission bits a file created with newFileBits gets under the process's umask.
mode_t createdFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return newFileBits & ~mask;
}

}  // namespace

NewFileBatch::NewFileBatch(std::string_view folder)
    : folderHost_(folder.empty() ? std::string() : hostPath(folder)),
      newFileMode_(createdFileMode()),
      temporarySuffix_("." + std::to_string(::getpid()) + "-") {
    folderFd_ =
        ::open(folderHost_.empty() ? "." : folderHost_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    learnFolder();
}

NewFileBatch::NewFileBatch(int folderFd, std::string folderHost)
    : folderHost_(std::move(folderHost)),
      folderFd_(folderFd),
      newFileMode_(createdFileMode()),
      temporarySuffix_("." + std::to_string(::getpid()) + "-") {
    learnFolder();
}

void NewFileBatch::learnFolder() {
    struct stat info {};
    if (folderFd_ >= 0 && ::fstat(folderFd_, &info) == 0) {
        keyKnown_ = true;
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
    syncEach_ = folderFd_ < 0 || !host::isLocalFileSystem(folderFd_);
}

bool NewFileBatch::failed(int error) {
    error_ = error == 0 ? EIO : error;
    return false;
}

NewFileBatch::~NewFileBatch() {
    syncFolder();
    for (std::size_t index = 0; index < files_.size(); ++index) {
        discard(index);
    }
    if (folderFd_ >= 0) {
        ::close(folderFd_);
    }
}

// The name the file takes in the folder: an earlier file of the batch or an entry of the
// folder of that name in any case, else the name as given. `replaces` tells whether a file
// of that name is in the folder now.
std::string NewFileBatch::targetFor(std::string_view name, bool& replaces) {
    const std::string lowered = lowerCase(name);
    const auto own = ownTargets_.find(lowered);
    std::vector<std::string> listed;
    if (keyKnown_) {
        const host::FolderKey key{static_cast<dev_t>(device_), static_cast<ino_t>(inode_)};
        listed = host::entriesIgnoringCase(key, folderHost_, name);
    }
    std::string target(name);
    if (own != ownTargets_.end()) {
        target = own->second;
    } else if (!listed.empty() && std::find(listed.begin(), listed.end(), name) == listed.end()) {
        target = listed.front();
    }
    replaces = std::find(listed.begin(), listed.end(), target) != listed.end();
    ownTargets_.emplace(lowered, target);
    return target;
}

bool NewFileBatch::createTemporary(Entry& entry) {
    if (injectFault(FileCall::Open)) {
        return failed(EIO);
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        entry.temporary = "." + entry.target + temporarySuffix_ + std::to_string(attempt) + ".new";
        const int fd = ::openat(folderFd_, entry.temporary.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, newFileBits);
        if (fd >= 0) {
            entry.file.fd_ = fd;
            return true;
        }
        if (errno != EEXIST) {
            return failed(errno);
        }
    }
    return failed(EEXIST);
}

std::optional<std::size_t> NewFileBatch::create(std::string_view name, FileMode mode) {
    if (folderFd_ < 0 || name.empty() || name.find_first_of("\\/") != std::string_view::npos) {
        failed(folderFd_ < 0 ? EBADF : EINVAL);
        return std::nullopt;
    }
    flushed_ = false;  // this file's data is not on the disk yet
    Entry entry;
    entry.target = targetFor(name, entry.replaces);
    if (entry.replaces) {
        // The replaced file's bits are kept; a read-only one is not replaced. A link is
        // replaced as a name: its own target's bits count, as for NewFile.
        struct stat info {};
        const bool examined = !injectFault(FileCall::Stat) &&
                              ::fstatat(folderFd_, entry.target.c_str(), &info, 0) == 0;
        if (!examined && !meansMissing(errno)) {
            // A file that cannot be examined is never taken for one that is not there.
            failed(errno);
            return std::nullopt;
        }
        if (examined && S_ISREG(info.st_mode)) {
            if ((info.st_mode & writeBits) == 0) {
                failed(EACCES);
                return std::nullopt;
            }
            entry.mode = info.st_mode & 07777;
            entry.adoptMode = entry.mode != newFileMode_;
        }
    }
    if (!createTemporary(entry)) {
        return std::nullopt;
    }
    entry.file.mode_ = mode;
    files_.push_back(std::move(entry));
    return files_.size() - 1;
}

bool NewFileBatch::finish(std::size_t index) {
    Entry& entry = files_[index];
    if (entry.state != State::Open || !entry.file.isOpen()) {
        discard(index);
        return failed(entry.file.error() != 0 ? entry.file.error() : EBADF);
    }
    int error = 0;
    if (entry.adoptMode &&
        (injectFault(FileCall::Attributes) || ::fchmod(entry.file.fd_, entry.mode) != 0)) {
        error = errno;
    }
    // Where the file system's sync cannot be trusted, each file that replaces another is
    // flushed by itself.
    if (error == 0 && syncEach_ && entry.replaces && !entry.file.sync()) {
        error = entry.file.error();
    }
    if (!entry.file.close() && error == 0) {
        error = entry.file.error();
    }
    if (error != 0) {
        discard(index);
        return failed(error);
    }
    entry.state = State::Finished;
    return true;
}

void NewFileBatch::discard(std::size_t index) {
    Entry& entry = files_[index];
    if (entry.state == State::Placed || entry.state == State::Dropped) {
        return;
    }
    entry.file.close();
    ::unlinkat(folderFd_, entry.temporary.c_str(), 0);
    entry.state = State::Dropped;
}

bool NewFileBatch::flush() {
    const bool replacing = std::any_of(files_.begin(), files_.end(), [](const Entry& entry) {
        return entry.state == State::Finished && entry.replaces;
    });
    if (replacing && !syncEach_) {
        // One sync of the whole file system: every temporary file's data and inode at once,
        // rather than one wait for the disk per file.
        if (injectFault(FileCall::Sync) || ::syncfs(folderFd_) != 0) {
            return failed(errno);
        }
    }
    folderNeedsSync_ = folderNeedsSync_ || replacing;
    flushed_ = true;
    return true;
}

bool NewFileBatch::putInPlace(std::size_t index) {
    Entry& entry = files_[index];
    if (!flushed_ || entry.state != State::Finished) {
        discard(index);
        return failed(EINVAL);
    }
    if (injectFault(FileCall::Rename) ||
        ::renameat(folderFd_, entry.temporary.c_str(), folderFd_, entry.target.c_str()) != 0) {
        const int error = errno;
        discard(index);
        return failed(error);
    }
    entry.state = State::Placed;
    if (keyKnown_) {
        host::noteEntryAdded(
            host::FolderKey{static_cast<dev_t>(device_), static_cast<ino_t>(inode_)}, entry.target);
    }
    return true;
}

bool NewFileBatch::syncFolder() {
    const bool placed = std::any_of(files_.begin(), files_.end(), [](const Entry& entry) {
        return entry.state == State::Placed;
    });
    bool synced = true;
    if (folderNeedsSync_ && placed && folderFd_ >= 0 &&
        (injectFault(FileCall::FolderSync) || ::fsync(folderFd_) != 0)) {
        // A file system that cannot sync a folder at all has nothing more to be done.
        synced = errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP;
        if (!synced) {
            failed(errno);
        }
    }
    folderNeedsSync_ = false;
    return synced;
}

}  // namespace platform
