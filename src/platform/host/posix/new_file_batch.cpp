// The POSIX host's part of NewFileBatch: every file is reached through the open folder, so
// that a folder renamed or replaced while the batch runs is never written into by its old path.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/fault_seam.h"
#include "platform/folder_listings.h"
#include "platform/new_file_batch.h"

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

int descriptorOf(std::intptr_t folder) {
    return static_cast<int>(folder);
}

}  // namespace

void NewFileBatch::openFolder() {
    folder_ =
        ::open(folderHost_.empty() ? "." : folderHost_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void NewFileBatch::learnFolder() {
    struct stat info {};
    if (folder_ != noFolder && ::fstat(descriptorOf(folder_), &info) == 0) {
        keyKnown_ = true;
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
    syncEach_ = folder_ == noFolder || !host::isLocalFileSystem(descriptorOf(folder_));
    newFileMode_ = createdFileMode();
    temporarySuffix_ = "." + std::to_string(::getpid()) + "-";
}

void NewFileBatch::closeFolder() {
    if (folder_ != noFolder) {
        ::close(descriptorOf(folder_));
    }
    folder_ = noFolder;
}

// The replaced file's bits are kept; a read-only one is not replaced. A link is replaced as a
// name: its own target's bits count, as for NewFile.
int NewFileBatch::examineTarget(Entry& entry) {
    struct stat info {};
    const bool examined = !injectFault(FileCall::Stat) &&
                          ::fstatat(descriptorOf(folder_), entry.target.c_str(), &info, 0) == 0;
    if (!examined) {
        // A file that cannot be examined is never taken for one that is not there.
        return meansMissing(errno) ? 0 : errno;
    }
    if (S_ISREG(info.st_mode)) {
        if ((info.st_mode & writeBits) == 0) {
            return EACCES;
        }
        entry.mode = info.st_mode & 07777;
        entry.adoptMode = entry.mode != newFileMode_;
    }
    return 0;
}

int NewFileBatch::openTemporary(Entry& entry) {
    if (injectFault(FileCall::Open)) {
        return EIO;
    }
    const int fd = ::openat(descriptorOf(folder_), entry.temporary.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, newFileBits);
    if (fd < 0) {
        return errno;
    }
    entry.file.fd_ = fd;
    return 0;
}

int NewFileBatch::adoptMode(Entry& entry) {
    if (injectFault(FileCall::Attributes) || ::fchmod(entry.file.fd_, entry.mode) != 0) {
        return errno;
    }
    return 0;
}

void NewFileBatch::removeTemporary(const Entry& entry) {
    ::unlinkat(descriptorOf(folder_), entry.temporary.c_str(), 0);
}

// One sync of the folder's file system: every temporary file's data and inode at once.
int NewFileBatch::syncFileSystem() {
    if (injectFault(FileCall::Sync) || ::syncfs(descriptorOf(folder_)) != 0) {
        return errno;
    }
    return 0;
}

int NewFileBatch::renameOverTarget(const Entry& entry) {
    const int folder = descriptorOf(folder_);
    if (injectFault(FileCall::Rename) ||
        ::renameat(folder, entry.temporary.c_str(), folder, entry.target.c_str()) != 0) {
        return errno;
    }
    return 0;
}

// A file system that cannot sync a folder at all has nothing more to be done.
int NewFileBatch::syncFolderEntries() {
    if (injectFault(FileCall::FolderSync) || ::fsync(descriptorOf(folder_)) != 0) {
        return errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP ? 0 : errno;
    }
    return 0;
}

}  // namespace platform
