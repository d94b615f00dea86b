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
#include "platform/host_names.h"
#include "platform/paths.h"

namespace platform {

namespace {

constexpr std::size_t readAheadSize = 16384;
constexpr std::size_t textChunkSize = 8192;
constexpr std::uint64_t hostCopyLimit = std::uint64_t{1} << 30;  // bytes per host copy call
constexpr unsigned char ctrlZ = 26;
constexpr mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;

// A byte that a run of text cannot simply be copied past: in text mode CR and Ctrl-Z, when
// reading a line the line feed.
bool isSpecial(char c, bool text, bool toLineFeed) {
    return (toLineFeed && c == '\n') || (text && (c == '\r' || c == static_cast<char>(ctrlZ)));
}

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
int syncFolderOf(const std::string& targetHost) {
    if (injectFault(FileCall::FolderSync)) {
        return EIO;
    }
    const int fd =
        ::open(splitHostPath(targetHost).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

File::~File() {
    close();
}

File File::anonymous() {
    File file;
    if (!injectFault(FileCall::Open)) {
        file.fd_ = ::memfd_create("korvant", MFD_CLOEXEC);
    }
    return file;
}

File::File(File&& other) noexcept {
    takeFrom(other);
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        takeFrom(other);
    }
    return *this;
}

void File::takeFrom(File& other) noexcept {
    fd_ = std::exchange(other.fd_, -1);
    mode_ = other.mode_;
    atEnd_ = std::exchange(other.atEnd_, false);
    textEnded_ = std::exchange(other.textEnded_, false);
    pending_ = std::move(other.pending_);
    other.pending_.clear();
    pendingPos_ = std::exchange(other.pendingPos_, 0);
    rawPos_ = std::exchange(other.rawPos_, 0);
    readFailed_ = std::exchange(other.readFailed_, false);
    error_ = std::exchange(other.error_, 0);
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

void File::copyThroughBuffer(File& target, std::uint64_t length, std::size_t bufferSize,
                             CopyResult& result) {
    std::vector<char> buffer(static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max<std::size_t>(bufferSize, 1), length - result.copied)));
    while (result.copied < length) {
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(length - result.copied, buffer.size()));
        const std::size_t got = read(buffer.data(), want);
        if (got > 0 && !target.write(buffer.data(), got)) {
            result.writeFailed = true;
            return;
        }
        result.copied += got;
        if (got < want) {
            return;
        }
    }
}

File::CopyResult File::copyTo(File& target, std::uint64_t length, std::size_t bufferSize) {
    CopyResult result;
    if (!isOpen() || !target.isOpen()) {
        result.writeFailed = !target.isOpen();
        return result;
    }
    const bool binary = mode_ == FileMode::Binary && target.mode_ == FileMode::Binary;
    if (binary) {
        // What was read ahead goes first, through the program; the rest in the host.
        const std::size_t buffered = static_cast<std::size_t>(
            std::min<std::uint64_t>(length, pending_.size() - pendingPos_));
        if (buffered > 0) {
            if (!target.write(pending_.data() + pendingPos_, buffered)) {
                result.writeFailed = true;
                return result;
            }
            pendingPos_ += buffered;
            result.copied = buffered;
        }
        dropReadAhead();
        target.dropReadAhead();
        if (copyInHost(target, length, result)) {
            return result;
        }
    }
    copyThroughBuffer(target, length, bufferSize, result);
    return result;
}

bool File::sync() {
    if (!isOpen()) {
        error_ = EBADF;
        return false;
    }
    if (injectFault(FileCall::Sync) || ::fsync(fd_) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool File::close() {
    bool closed = true;
    if (fd_ >= 0) {
        const bool injected = injectFault(FileCall::Close);
        closed = ::close(fd_) == 0 && !injected;
        if (!closed) {
            error_ = injected ? EIO : errno;
        }
    }
    fd_ = -1;
    readFailed_ = false;
    atEnd_ = false;
    textEnded_ = false;
    pending_.clear();
    pendingPos_ = 0;
    rawPos_ = 0;
    return closed;
}

// One host read at a position; -1 (and readFailed_) on a failure other than an interrupt.
long File::readHost(char* out, std::size_t n, std::int64_t at) {
    if (injectFault(FileCall::Read)) {
        readFailed_ = true;
        error_ = EIO;
        return -1;
    }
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

bool File::fillPending() {
    pending_.resize(readAheadSize);
    pendingPos_ = 0;
    const ssize_t got = readHost(pending_.data(), pending_.size(), rawPos_);
    if (got <= 0) {
        pending_.clear();
        return false;
    }
    pending_.resize(static_cast<std::size_t>(got));
    rawPos_ += got;
    return true;
}

void File::dropReadAhead() {
    rawPos_ = tell();
    pending_.clear();
    pendingPos_ = 0;
}

// Takes up to n bytes from what is read ahead into `out` and returns how many. In text mode
// carriage returns are dropped and a Ctrl-Z ends the text (the position stays on it). With
// `toLineFeed` it stops after a line feed. Runs without those bytes are copied whole.
std::size_t File::takeText(char* out, std::size_t n, bool toLineFeed) {
    const bool text = mode_ == FileMode::Text;
    std::size_t stored = 0;
    while (stored < n && pendingPos_ < pending_.size()) {
        const char* from = pending_.data() + pendingPos_;
        const std::size_t run = std::min(n - stored, pending_.size() - pendingPos_);
        std::size_t plain = 0;
        while (plain < run && !isSpecial(from[plain], text, toLineFeed)) {
            ++plain;
        }
        std::memcpy(out + stored, from, plain);
        stored += plain;
        pendingPos_ += plain;
        if (plain == run) {
            continue;
        }
        const char c = from[plain];
        if (text && c == static_cast<char>(ctrlZ)) {
            textEnded_ = true;
            atEnd_ = true;
            break;
        }
        ++pendingPos_;
        if (text && c == '\r') {
            continue;
        }
        out[stored++] = c;  // the line feed ends the line
        break;
    }
    return stored;
}

int File::getChar() {
    if (!isOpen() || textEnded_) {
        return -1;
    }
    for (;;) {
        if (pendingPos_ >= pending_.size() && !fillPending()) {
            atEnd_ = true;
            return -1;
        }
        const auto c = static_cast<unsigned char>(pending_[pendingPos_]);
        if (mode_ == FileMode::Text && c == ctrlZ) {
            // The position stays on the Ctrl-Z, as the end of the text.
            textEnded_ = true;
            atEnd_ = true;
            return -1;
        }
        ++pendingPos_;
        if (mode_ == FileMode::Text && c == '\r') {
            continue;
        }
        return c;
    }
}

std::size_t File::read(void* buffer, std::size_t n) {
    auto* out = static_cast<char*>(buffer);
    std::size_t stored = 0;
    if (!isOpen()) {
        return 0;
    }
    if (mode_ == FileMode::Text) {
        while (stored < n && !textEnded_) {
            if (pendingPos_ >= pending_.size() && !fillPending()) {
                atEnd_ = true;
                break;
            }
            stored += takeText(out + stored, n - stored, false);
        }
        return stored;
    }
    // Binary: what is read ahead first, then straight from the file.
    const std::size_t buffered = std::min(n, pending_.size() - pendingPos_);
    pending_.copy(out, buffered, pendingPos_);
    pendingPos_ += buffered;
    stored = buffered;
    while (stored < n) {
        const ssize_t got = readHost(out + stored, n - stored, rawPos_);
        if (got <= 0) {
            atEnd_ = true;
            break;
        }
        rawPos_ += got;
        stored += static_cast<std::size_t>(got);
    }
    return stored;
}

bool File::readLine(std::string& line, std::size_t bufferSize) {
    line.clear();
    if (bufferSize < 2) {
        return false;
    }
    const std::size_t limit = bufferSize - 1;
    std::size_t stored = 0;
    line.resize(limit);
    while (isOpen() && stored < limit && !textEnded_ && (stored == 0 || line[stored - 1] != '\n')) {
        if (pendingPos_ >= pending_.size() && !fillPending()) {
            atEnd_ = true;
            break;
        }
        stored += takeText(line.data() + stored, limit - stored, true);
    }
    line.resize(stored);
    return !line.empty();
}

bool File::writeRaw(const char* data, std::size_t n) {
    if (injectFault(FileCall::Write)) {
        error_ = EIO;
        return false;
    }
    while (n > 0) {
        const ssize_t written = ::pwrite(fd_, data, n, rawPos_);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            error_ = written < 0 ? errno : ENOSPC;
            return false;
        }
        rawPos_ += written;
        data += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

bool File::write(const void* data, std::size_t n) {
    if (!isOpen()) {
        error_ = error_ != 0 ? error_ : EBADF;
        return false;
    }
    dropReadAhead();
    const auto* in = static_cast<const char*>(data);
    if (mode_ == FileMode::Binary) {
        return writeRaw(in, n);
    }
    // Each run up to a line feed is copied whole, the line feed after a carriage return.
    std::string chunk;
    chunk.reserve(textChunkSize + 2);
    const char* const end = in + n;
    while (in < end) {
        const auto* lineFeed = static_cast<const char*>(std::memchr(in, '\n', end - in));
        const char* runEnd = lineFeed == nullptr ? end : lineFeed;
        chunk.append(in, runEnd);
        if (lineFeed != nullptr) {
            chunk += "\r\n";
            ++runEnd;
        }
        in = runEnd;
        if (chunk.size() >= textChunkSize) {
            if (!writeRaw(chunk.data(), chunk.size())) {
                return false;
            }
            chunk.clear();
        }
    }
    return writeRaw(chunk.data(), chunk.size());
}

bool File::seek(std::int64_t offset) {
    if (!isOpen() || offset < 0) {
        return false;
    }
    pending_.clear();
    pendingPos_ = 0;
    rawPos_ = offset;
    atEnd_ = false;
    textEnded_ = false;
    return true;
}

std::int64_t File::tell() const {
    if (!isOpen()) {
        return -1;
    }
    return rawPos_ - static_cast<std::int64_t>(pending_.size() - pendingPos_);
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

std::int64_t File::length() const {
    const FileSize found = size();
    return found.yes() ? found.bytes() : -1;
}

FileAttributes attributesOf(std::string_view path) {
    struct stat info {};
    if (const int error = statError(hostPath(path), info); error != 0) {
        return FileAttributes(FileAnswer::fromError(error));
    }
    return FileAttributes(FileAnswer::present(),
                          attrArchive | (isReadOnlyMode(info.st_mode) ? attrReadOnly : 0u));
}

std::optional<unsigned> getAttributes(std::string_view path) {
    const FileAttributes found = attributesOf(path);
    if (!found.yes()) {
        return std::nullopt;
    }
    return found.bits();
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

bool exists(std::string_view path) {
    return fileExists(path).yes();
}

std::int64_t fileLength(std::string_view path) {
    const FileSize found = fileSize(path);
    return found.yes() ? found.bytes() : -1;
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

NewFile::~NewFile() {
    discard();
}

NewFile::NewFile(NewFile&& other) noexcept
    : file_(std::move(other.file_)),
      tempHost_(std::exchange(other.tempHost_, {})),
      targetHost_(std::exchange(other.targetHost_, {})),
      error_(std::exchange(other.error_, 0)),
      renamed_(std::exchange(other.renamed_, false)) {}

NewFile& NewFile::operator=(NewFile&& other) noexcept {
    if (this != &other) {
        discard();
        file_ = std::move(other.file_);
        tempHost_ = std::exchange(other.tempHost_, {});
        targetHost_ = std::exchange(other.targetHost_, {});
        error_ = std::exchange(other.error_, 0);
        renamed_ = std::exchange(other.renamed_, false);
    }
    return *this;
}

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

FileStatus NewFile::fail(int error) {
    error_ = error == 0 ? EIO : error;
    discard();
    return FileStatus::failure(error_);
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

FileContents wholeFile(std::string_view path) {
    File file = File::open(path, OpenKind::Read, FileMode::Binary);
    if (!file) {
        return FileContents(FileAnswer::fromError(file.error()));
    }
    std::string bytes;
    char block[16384];
    for (std::size_t got = 0; (got = file.read(block, sizeof block)) > 0;) {
        bytes.append(block, got);
    }
    if (file.readFailed()) {
        // A file that is there but cannot be read is never a missing one.
        return FileContents(FileAnswer::fromError(meansMissing(file.error()) ? EIO : file.error()));
    }
    return FileContents(FileAnswer::present(), std::move(bytes));
}

std::optional<std::string> readWholeFile(std::string_view path) {
    FileContents contents = wholeFile(path);
    if (!contents.yes()) {
        return std::nullopt;
    }
    return std::move(contents.bytes());
}

FileStatus writeWholeFile(std::string_view path, std::string_view bytes, FileMode mode,
                          NewFile::CommitOptions options) {
    NewFile file = NewFile::create(path, mode);
    if (!file) {
        return FileStatus::failure(file.error());
    }
    if (!file.write(bytes)) {
        return FileStatus::failure(file.error());
    }
    return file.commit(options);
}

}  // namespace platform
