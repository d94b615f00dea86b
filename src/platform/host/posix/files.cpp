// The POSIX host's calls for files: File's own (see file_io.cpp for what both hosts share) and
// those of host/host.h under the DOS file rules (file_rules.cpp).
#include "platform/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/fault_seam.h"
#include "platform/folder_listings.h"
#include "platform/host/host.h"
#include "platform/paths.h"

namespace platform {

namespace {

constexpr std::uint64_t hostCopyLimit = std::uint64_t{1} << 30;  // bytes per host copy call
constexpr mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool isReadOnlyMode(mode_t mode) {
    return (mode & writeBits) == 0;
}

// The error for a name that is there but is no regular file.
int notAFileError(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

int accessFlags(host::OpenWay way) {
    return way.read && way.write ? O_RDWR : way.write ? O_WRONLY : O_RDONLY;
}

// Opens an existing file, or creates it anew (so a fresh file is never taken for a
// read-only one). O_NONBLOCK keeps a FIFO of that name from hanging the open; the check
// for a regular file below then refuses it.
int openOrCreate(const std::string& host, host::OpenWay way, bool& created) {
    const int flags = accessFlags(way) | O_CLOEXEC | O_NONBLOCK;
    created = false;
    int fd = ::open(host.c_str(), flags);
    if (fd < 0 && errno == ENOENT && way.create) {
        fd = ::open(host.c_str(), flags | O_CREAT | O_EXCL, 0666);
        created = fd >= 0;
        if (created) {
            host::noteEntryAdded(host);
        }
        if (fd < 0 && errno == EEXIST) {
            fd = ::open(host.c_str(), flags);
        }
    }
    return fd;
}

// fstat of an open descriptor: 0, or the host's error code.
int fstatError(int fd, struct stat& info) {
    if (injectFault(FileCall::Fstat)) {
        return EIO;
    }
    return ::fstat(fd, &info) == 0 ? 0 : errno;
}

// Why an opened descriptor cannot be used as asked: 0 when it can. The read-only attribute
// is checked here because root ignores the permission bits.
int unusableError(int fd, host::OpenWay way, bool created) {
    struct stat info {};
    if (const int error = fstatError(fd, info); error != 0) {
        return error;
    }
    if (!S_ISREG(info.st_mode)) {
        return notAFileError(info.st_mode);
    }
    if (!created && way.write && isReadOnlyMode(info.st_mode)) {
        return EACCES;
    }
    if (!created && way.create && ::ftruncate(fd, 0) != 0) {
        return errno;
    }
    // No other status flag was asked for: clearing them all clears O_NONBLOCK.
    if (::fcntl(fd, F_SETFL, 0) != 0) {
        return errno;
    }
    return 0;
}

// The folder part of a host path ("." for a bare name) and its last component.
std::pair<std::string, std::string> splitHostPath(const std::string& host) {
    const std::size_t slash = host.rfind('/');
    if (slash == std::string::npos) {
        return {".", host};
    }
    return {slash == 0 ? "/" : host.substr(0, slash), host.substr(slash + 1)};
}

}  // namespace

File File::openUnlinked(std::string_view path, OpenKind kind, FileMode mode) {
    const std::string host = hostPath(path);
    struct stat named {};
    File file;
    file.mode_ = mode;
    const int looked = injectFault(FileCall::Stat)          ? EIO
                       : ::lstat(host.c_str(), &named) != 0 ? errno
                                                            : 0;
    if (looked != 0 && meansMissing(looked)) {
        return open(path, kind, mode);  // missing: open says so (or creates it)
    }
    if (looked != 0) {
        file.error_ = looked;  // not to be told: an open could follow a link
        return file;
    }
    if (S_ISLNK(named.st_mode)) {
        file.error_ = ELOOP;
        return file;
    }
    file = open(path, kind, mode);
    struct stat opened {};
    if (!file) {
        return file;
    }
    int refusal = 0;
    if (::fstat(file.fd_, &opened) != 0) {
        refusal = errno;
    } else if (opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
        refusal = ELOOP;  // the name was changed into a link meanwhile
    } else if (S_ISREG(opened.st_mode) && opened.st_nlink > 1) {
        refusal = EMLINK;
    }
    if (refusal != 0) {
        file.close();
        file.error_ = refusal;
    }
    return file;
}

// The host's own copy between two descriptors, at this file's and the target's positions.
// False when the host cannot copy between these files (the caller copies the rest through a
// buffer); a source that ends first is no failure.
bool File::copyInHost(File& target, std::uint64_t length, CopyResult& result) {
    while (result.copied < length) {
        if (injectFault(FileCall::Read)) {
            readFailed_ = true;
            error_ = EIO;
            return true;
        }
        if (injectFault(FileCall::Write)) {
            result.writeFailed = true;
            target.error_ = EIO;
            return true;
        }
        loff_t from = rawPos_;
        loff_t to = target.rawPos_;
        const std::uint64_t left = std::min<std::uint64_t>(length - result.copied, hostCopyLimit);
        const ssize_t got =
            ::copy_file_range(fd_, &from, target.fd_, &to, static_cast<std::size_t>(left), 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;  // the rest through a buffer, which tells a read from a write failure
        }
        if (got == 0) {
            atEnd_ = true;
            return true;
        }
        rawPos_ += got;
        target.rawPos_ += got;
        result.copied += static_cast<std::uint64_t>(got);
    }
    return true;
}

// fsync; false with the reason in error_.
bool File::syncHost() {
    if (::fsync(fd_) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool File::closeHost() {
    return ::close(fd_) == 0;
}

// One host read at a position; -1 (and readFailed_) on a failure other than an interrupt.
long File::readAtHost(char* out, std::size_t n, std::int64_t at) {
    ssize_t got = 0;
    do {
        got = ::pread(fd_, out, n, at);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        readFailed_ = true;
        error_ = errno;
    }
    return got;
}

// One host write at a position: the bytes written (0 when none could be), or -1 with the
// reason in error_.
long File::writeHost(const char* data, std::size_t n, std::int64_t at) {
    ssize_t written = 0;
    do {
        written = ::pwrite(fd_, data, n, at);
    } while (written < 0 && errno == EINTR);
    if (written < 0) {
        error_ = errno;
    }
    return written;
}

}  // namespace platform

namespace platform::host {

int openFile(const std::string& path, OpenWay way, int& error) {
    bool created = false;
    const int fd = openOrCreate(path, way, created);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    error = unusableError(fd, way, created);
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int openAnonymous(int& error) {
    const int fd = ::memfd_create("korvant", MFD_CLOEXEC);
    error = fd < 0 ? errno : 0;
    return fd;
}

int sizeOfOpen(int fd, std::int64_t& size) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return errno;
    }
    size = info.st_size;
    return 0;
}

namespace {

Entry entryFrom(const struct stat& info) {
    Entry entry;
    entry.folder = S_ISDIR(info.st_mode);
    entry.regular = S_ISREG(info.st_mode);
    entry.readOnly = isReadOnlyMode(info.st_mode);
    entry.size = entry.regular ? static_cast<std::int64_t>(info.st_size) : 0;
    entry.dosAttributes = attrArchive | (entry.readOnly ? attrReadOnly : 0u);
    entry.hostBits = static_cast<std::uint32_t>(info.st_mode);
    return entry;
}

}  // namespace

int entryOf(const std::string& path, Entry& entry) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno;
    }
    entry = entryFrom(info);
    return 0;
}

int ownEntryOf(const std::string& path, Entry& entry) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return errno;
    }
    entry = entryFrom(info);
    return 0;
}

// Only the read-only attribute has a home here: the write bits.
int setDosAttributes(const std::string& path, const Entry& current, unsigned attributes) {
    mode_t mode = static_cast<mode_t>(current.hostBits) & 07777;
    if ((attributes & attrReadOnly) != 0) {
        mode &= ~writeBits;
    } else {
        mode |= S_IWUSR;
    }
    return ::chmod(path.c_str(), mode) == 0 ? 0 : errno;
}

int unlinkName(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

bool removeOwnName(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the flag: the caller has looked for the target first.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The rename itself never puts the folder on disk here: syncFolderOf does.
int renameReplacing(const std::string& from, const std::string& to, bool /*writeThrough*/) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int hardLink(const std::string& existing, const std::string& second) {
    return ::link(existing.c_str(), second.c_str()) == 0 ? 0 : errno;
}

// EINVAL and ENOTSUP: a file system that cannot sync a folder at all.
int syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = ::fsync(fd) == 0 ? 0 : errno;
    if (error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP) {
        error = 0;
    }
    ::close(fd);
    return error;
}

int syncFolderOf(const std::string& path) {
    return syncFolder(splitHostPath(path).first);
}

// No other program's open file keeps a name from being replaced here.
int replaceableError(const std::string& /*path*/) {
    return 0;
}

// A rename replaces a file whatever its permission bits.
bool liftReadOnly(const std::string& /*path*/, const Entry& /*own*/) {
    return false;
}

void restoreAttributes(const std::string& /*path*/, const Entry& /*own*/) {}

std::string besideName(const std::string& path, unsigned attempt, const char* suffix) {
    const auto [folder, name] = splitHostPath(path);
    return folder + "/." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) +
           suffix;
}

// O_EXCL never opens an existing file and never follows a link.
int createExclusive(const std::string& path, int& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    error = fd < 0 ? errno : 0;
    return fd;
}

// The permission bits of the replaced file (of what a link leads to), or the new file's own;
// writable when a read-only file is replaced on purpose, without write bits when asked.
int adoptAttributes(int fd, const std::string& /*path*/, const Entry* /*own*/,
                    const Entry* followed, bool readOnly) {
    mode_t mode = 0;
    if (followed != nullptr && followed->regular) {
        mode = static_cast<mode_t>(followed->hostBits) & 07777;
        if (!readOnly && isReadOnlyMode(mode)) {
            mode |= S_IWUSR;
        }
    } else {
        struct stat info {};
        if (const int error = fstatError(fd, info); error != 0) {
            return error;
        }
        mode = info.st_mode & 07777;
    }
    if (readOnly) {
        mode &= ~writeBits;
    }
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

}  // namespace platform::host
