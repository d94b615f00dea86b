// The POSIX host's calls for files (see file_io.cpp for what both hosts share).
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

// stat of a host path: 0, or the host's error code.
int statError(const std::string& host, struct stat& info) {
    if (injectFault(FileCall::Stat)) {
        return EIO;
    }
    return ::stat(host.c_str(), &info) == 0 ? 0 : errno;
}

// The error for a name that is there but is no regular file.
int notAFileError(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

int accessFlags(OpenKind kind) {
    switch (kind) {
        case OpenKind::Read:
            return O_RDONLY;
        case OpenKind::Write:
            return O_WRONLY;
        case OpenKind::ReadWrite:
        case OpenKind::CreateReadWrite:
            return O_RDWR;
    }
    return O_RDONLY;
}

bool createsFile(OpenKind kind) {
    return kind == OpenKind::Write || kind == OpenKind::CreateReadWrite;
}

// Opens an existing file, or creates it anew (so a fresh file is never taken for a
// read-only one). O_NONBLOCK keeps a FIFO of that name from hanging the open; the check
// for a regular file below then refuses it.
int openOrCreate(const std::string& host, OpenKind kind, bool& created) {
    const int flags = accessFlags(kind) | O_CLOEXEC | O_NONBLOCK;
    created = false;
    int fd = ::open(host.c_str(), flags);
    if (fd < 0 && errno == ENOENT && createsFile(kind)) {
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
int unusableError(int fd, OpenKind kind, bool created) {
    struct stat info {};
    if (const int error = fstatError(fd, info); error != 0) {
        return error;
    }
    if (!S_ISREG(info.st_mode)) {
        return notAFileError(info.st_mode);
    }
    if (!created && kind != OpenKind::Read && isReadOnlyMode(info.st_mode)) {
        return EACCES;
    }
    if (!created && createsFile(kind) && ::ftruncate(fd, 0) != 0) {
        return errno;
    }
    // No other status flag was asked for: clearing them all clears O_NONBLOCK.
    if (::fcntl(fd, F_SETFL, 0) != 0) {
        return errno;
    }
    return 0;
}

// The host descriptor for a file opened with DOS meaning, or -1 with the host's error code in
// `error`.
int openHostFile(const std::string& host, OpenKind kind, int& error) {
    if (injectFault(FileCall::Open)) {
        error = EIO;
        return -1;
    }
    bool created = false;
    const int fd = openOrCreate(host, kind, created);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    error = unusableError(fd, kind, created);
    if (error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The folder part of a host path ("." for a bare name) and its last component.
std::pair<std::string, std::string> splitHostPath(const std::string& host) {
    const std::size_t slash = host.rfind('/');
    if (slash == std::string::npos) {
        return {".", host};
    }
    return {slash == 0 ? "/" : host.substr(0, slash), host.substr(slash + 1)};
}

// Puts the folder's entries on disk after a rename, so that the new name survives a power
// cut: 0, or the host's error code. A file system that cannot sync a folder at all (EINVAL,
// ENOTSUP) is no failure: there is nothing more to be done on it.
int syncHostFolder(const std::string& folderHost) {
    if (injectFault(FileCall::FolderSync)) {
        return EIO;
    }
    const int fd = ::open(folderHost.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

int syncFolderOf(const std::string& targetHost) {
    return syncHostFolder(splitHostPath(targetHost).first);
}

// A second name, next to it, for the file a rename is about to replace, so that the rename can
// be undone when it cannot be put on disk. Empty when there is nothing of that name or the
// file system has no hard links (the rename then cannot be undone).
std::string linkAside(const std::string& targetHost) {
    const auto [folder, name] = splitHostPath(targetHost);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string aside = folder + "/." + name + "." + std::to_string(::getpid()) + "-" +
                            std::to_string(attempt) + ".old";
        if (::link(targetHost.c_str(), aside.c_str()) == 0) {
            return aside;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

// A rename done: the program's own change, for the kept listings.
void noteRenamed(const std::string& source, const std::string& target) {
    host::noteEntryRemoved(source);
    host::noteEntryAdded(target);
}

// What renameIntoPlace did.
struct PlaceResult {
    int error = 0;         // 0, or the host's error code
    bool renamed = false;  // the new file is under the target name (even after an error)
};

// Renames `fromHost` over `targetHost`, then puts the folder on disk when `sync` is given.
// When the folder cannot be put on disk, the names are put back as they were before (the new
// file under `fromHost`, the old one under its name), so a failure leaves the old file in place
// wherever the file system allows; only where it has no hard links does the new file stay.
PlaceResult renameIntoPlace(const std::string& fromHost, const std::string& targetHost, bool sync) {
    struct stat info {};
    const bool replacing = sync && ::lstat(targetHost.c_str(), &info) == 0;
    const std::string aside = replacing ? linkAside(targetHost) : std::string();
    if (injectFault(FileCall::Rename) || ::rename(fromHost.c_str(), targetHost.c_str()) != 0) {
        const int error = errno;
        if (!aside.empty()) {
            ::unlink(aside.c_str());
        }
        return {error, false};
    }
    noteRenamed(fromHost, targetHost);
    const int error = sync ? syncFolderOf(targetHost) : 0;
    if (error == 0) {
        if (!aside.empty()) {
            ::unlink(aside.c_str());  // only a second name: the file itself stays
        }
        return {0, true};
    }
    if (replacing && aside.empty()) {
        return {error, true};
    }
    // Undone on a best-effort basis: the error is what the caller reports either way.
    const bool undone = ::rename(targetHost.c_str(), fromHost.c_str()) == 0 &&
                        (aside.empty() || ::rename(aside.c_str(), targetHost.c_str()) == 0);
    if (undone) {
        noteRenamed(targetHost, fromHost);
        if (!aside.empty()) {
            host::noteEntryAdded(targetHost);
        }
    }
    return {error, !undone};
}

}  // namespace

File File::anonymous() {
    File file;
    if (!injectFault(FileCall::Open)) {
        file.fd_ = ::memfd_create("korvant", MFD_CLOEXEC);
    }
    return file;
}

File File::open(std::string_view path, OpenKind kind, FileMode mode) {
    File file;
    file.fd_ = openHostFile(hostPath(path), kind, file.error_);
    file.mode_ = mode;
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

FileSize File::size() const {
    struct stat info {};
    if (!isOpen()) {
        return FileSize(FileAnswer::fromError(EBADF));
    }
    if (const int error = fstatError(fd_, info); error != 0) {
        return FileSize(FileAnswer::fromError(error));
    }
    return FileSize(FileAnswer::present(), info.st_size);
}

FileAttributes attributesOf(std::string_view path) {
    struct stat info {};
    if (const int error = statError(hostPath(path), info); error != 0) {
        return FileAttributes(FileAnswer::fromError(error));
    }
    return FileAttributes(FileAnswer::present(),
                          attrArchive | (isReadOnlyMode(info.st_mode) ? attrReadOnly : 0u));
}

FileStatus setAttributes(std::string_view path, unsigned attributes) {
    const std::string host = hostPath(path);
    struct stat info {};
    if (const int error = statError(host, info); error != 0) {
        return FileStatus::failure(error);
    }
    if (injectFault(FileCall::Attributes)) {
        return FileStatus::failure(EIO);
    }
    mode_t mode = info.st_mode & 07777;
    if ((attributes & attrReadOnly) != 0) {
        mode &= ~writeBits;
    } else {
        mode |= S_IWUSR;
    }
    if (::chmod(host.c_str(), mode) != 0) {
        return FileStatus::failure(errno);
    }
    return {};
}

FileAnswer fileExists(std::string_view path) {
    struct stat info {};
    const int error = statError(hostPath(path), info);
    return error == 0 ? FileAnswer::present() : FileAnswer::fromError(error);
}

FileSize fileSize(std::string_view path) {
    struct stat info {};
    if (const int error = statError(hostPath(path), info); error != 0) {
        return FileSize(FileAnswer::fromError(error));
    }
    if (!S_ISREG(info.st_mode)) {
        return FileSize(FileAnswer::fromError(notAFileError(info.st_mode)));
    }
    return FileSize(FileAnswer::present(), info.st_size);
}

FileStatus removeFile(std::string_view path) {
    const std::string host = hostPath(path);
    struct stat info {};
    if (const int error = statError(host, info); error != 0) {
        // A dangling link is removed as a name; any other failure is the reason.
        if (!meansMissing(error) || ::lstat(host.c_str(), &info) != 0) {
            return FileStatus::failure(error);
        }
    }
    if (S_ISDIR(info.st_mode)) {
        return FileStatus::failure(EISDIR);
    }
    if (isReadOnlyMode(info.st_mode)) {
        return FileStatus::failure(EACCES);
    }
    if (injectFault(FileCall::Remove) || ::unlink(host.c_str()) != 0) {
        return FileStatus::failure(errno);
    }
    host::noteEntryRemoved(host);
    return {};
}

FileStatus renameFile(std::string_view from, std::string_view to) {
    const std::string source = hostPath(from);
    const std::string target = hostPath(to);
    if (!host::pathExists(source)) {
        return FileStatus::failure(ENOENT);
    }
    if (host::pathExists(target)) {
        return FileStatus::failure(EEXIST);
    }
    if (injectFault(FileCall::Rename)) {
        return FileStatus::failure(EIO);
    }
    // Refuse an existing target atomically where the file system can; the check above
    // covers the others.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) {
            return FileStatus::failure(errno);
        }
        if (::rename(source.c_str(), target.c_str()) != 0) {
            return FileStatus::failure(errno);
        }
    }
    noteRenamed(source, target);
    return {};
}

FileStatus replaceFile(std::string_view from, std::string_view to, bool overReadOnly) {
    const std::string source = hostPath(from);
    const std::string target = hostPath(to);
    struct stat info {};
    if (!host::pathExists(source)) {
        return FileStatus::failure(ENOENT);
    }
    if (!overReadOnly) {
        const int error = statError(target, info);
        if (error != 0 && !meansMissing(error)) {
            return FileStatus::failure(error);
        }
        if (error == 0 && isReadOnlyMode(info.st_mode)) {
            return FileStatus::failure(EACCES);
        }
    }
    const PlaceResult placed = renameIntoPlace(source, target, true);
    if (placed.error != 0) {
        return FileStatus::failure(placed.error);
    }
    return {};
}

FileStatus syncFolder(std::string_view folder) {
    const std::string host = hostPath(folder);
    const int error = syncHostFolder(host.empty() ? std::string(".") : host);
    return error == 0 ? FileStatus{} : FileStatus::failure(error);
}

}  // namespace platform

namespace platform {

namespace {

// Creates a new file next to the target under a name nobody uses: O_EXCL never opens an
// existing file and never follows a link.
int createTemporary(const std::string& targetHost, std::string& tempHost) {
    if (injectFault(FileCall::Open)) {
        return -1;  // errno is EIO
    }
    const auto [folder, name] = splitHostPath(targetHost);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        tempHost = folder + "/." + name + "." + std::to_string(::getpid()) + "-" +
                   std::to_string(attempt) + ".new";
        const int fd =
            ::open(tempHost.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            host::noteEntryAdded(tempHost);
        }
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The permission bits the new file takes: the replaced file's, or a new file's defaults.
// 0, or the host's error code.
int adoptPermissions(int fd, const std::string& targetHost, bool readOnly) {
    struct stat info {};
    mode_t mode = 0;
    const int targetError = statError(targetHost, info);
    if (targetError != 0 && !meansMissing(targetError)) {
        return targetError;
    }
    if (targetError == 0 && S_ISREG(info.st_mode)) {
        mode = info.st_mode & 07777;
        if (!readOnly && isReadOnlyMode(mode)) {
            mode |= S_IWUSR;  // replacing a read-only file on purpose: the new one is writable
        }
    } else if (const int error = fstatError(fd, info); error == 0) {
        mode = info.st_mode & 07777;
    } else {
        return error;
    }
    if (readOnly) {
        mode &= ~writeBits;
    }
    if (injectFault(FileCall::Attributes) || ::fchmod(fd, mode) != 0) {
        return errno;
    }
    return 0;
}

}  // namespace

NewFile NewFile::create(std::string_view targetPath, FileMode mode) {
    NewFile created;
    created.targetHost_ = hostPath(targetPath);
    std::string temp;
    const int fd = createTemporary(created.targetHost_, temp);
    if (fd < 0) {
        NewFile failed;
        failed.error_ = errno != 0 ? errno : EIO;
        return failed;
    }
    created.tempHost_ = temp;
    created.file_.fd_ = fd;
    created.file_.mode_ = mode;
    return created;
}

FileStatus NewFile::commit(CommitOptions options) {
    if (!file_.isOpen()) {
        return fail(error());
    }
    struct stat info {};
    const bool replacing = ::lstat(targetHost_.c_str(), &info) == 0;
    bool targetReadOnly = false;
    if (replacing) {
        const int error = statError(targetHost_, info);
        if (error != 0 && !meansMissing(error)) {
            return fail(error);  // a dangling link is replaced as a name
        }
        targetReadOnly = error == 0 && isReadOnlyMode(info.st_mode);
    }
    if (targetReadOnly && !options.overReadOnly) {
        return fail(EACCES);
    }
    const bool flush = replacing || options.flushWhenNew;
    // A new file that replaces nothing already has a new file's permission bits.
    const bool keepsOwnBits = !replacing && !options.readOnly;
    if (!keepsOwnBits) {
        if (const int error = adoptPermissions(file_.fd_, targetHost_, options.readOnly);
            error != 0) {
            return fail(error);
        }
    }
    if (flush && !file_.sync()) {
        return fail(file_.error());
    }
    if (!file_.close()) {
        return fail(file_.error());
    }
    const PlaceResult placed = renameIntoPlace(tempHost_, targetHost_, flush);
    if (placed.renamed) {
        tempHost_.clear();
        renamed_ = true;
    }
    if (placed.error != 0) {
        return fail(placed.error);
    }
    return {};
}

void NewFile::discard() {
    file_.close();
    if (!tempHost_.empty()) {
        if (::unlink(tempHost_.c_str()) == 0) {
            host::noteEntryRemoved(tempHost_);
        }
        tempHost_.clear();
    }
}

}  // namespace platform
