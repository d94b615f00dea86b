// File's own reading, writing and copying: DOS text mode, the read-ahead buffer, lines and
// single bytes, the copy through a buffer, and the whole-file helpers. None of it asks
// anything of the host beyond the few calls each host's files.cpp gives (readAtHost,
// writeHost, open, syncHost, closeHost, the NewFile commit), so both hosts build this file as it
// is.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/fault_seam.h"
#include "platform/files.h"

namespace platform {

namespace {

constexpr std::size_t readAheadSize = 16384;
constexpr std::size_t textChunkSize = 8192;
constexpr unsigned char ctrlZ = 26;

// A byte that a run of text cannot simply be copied past: in text mode CR and Ctrl-Z, when
// reading a line the line feed.
bool isSpecial(char c, bool text, bool toLineFeed) {
    return (toLineFeed && c == '\n') || (text && (c == '\r' || c == static_cast<char>(ctrlZ)));
}

}  // namespace

File::~File() {
    close();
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

// The fault seam's read failure, then the host's read.
long File::readHost(char* out, std::size_t n, std::int64_t at) {
    if (injectFault(FileCall::Read)) {
        readFailed_ = true;
        error_ = EIO;
        return -1;
    }
    return readAtHost(out, n, at);
}

bool File::sync() {
    if (!isOpen()) {
        error_ = EBADF;
        return false;
    }
    if (injectFault(FileCall::Sync)) {
        error_ = EIO;
        return false;
    }
    return syncHost();
}

// The host close (even when the seam fails it, so the descriptor is not left open), then
// the state of a closed file.
bool File::close() {
    bool closed = true;
    if (fd_ >= 0) {
        const bool injected = injectFault(FileCall::Close);
        closed = closeHost() && !injected;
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

bool File::fillPending() {
    pending_.resize(readAheadSize);
    pendingPos_ = 0;
    const long got = readHost(pending_.data(), pending_.size(), rawPos_);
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
        const long got = readHost(out + stored, n - stored, rawPos_);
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
        const long written = writeHost(data, n, rawPos_);
        if (written < 0) {
            return false;
        }
        if (written == 0) {
            error_ = ENOSPC;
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

std::int64_t File::length() const {
    const FileSize found = size();
    return found.yes() ? found.bytes() : -1;
}

std::optional<unsigned> getAttributes(std::string_view path) {
    const FileAttributes found = attributesOf(path);
    if (!found.yes()) {
        return std::nullopt;
    }
    return found.bits();
}

bool exists(std::string_view path) {
    return fileExists(path).yes();
}

std::int64_t fileLength(std::string_view path) {
    const FileSize found = fileSize(path);
    return found.yes() ? found.bytes() : -1;
}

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

FileStatus NewFile::fail(int error) {
    error_ = error == 0 ? EIO : error;
    discard();
    return FileStatus::failure(error_);
}

namespace {

FileContents wholeOpenFile(File file) {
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

}  // namespace

FileContents wholeFile(std::string_view path) {
    return wholeOpenFile(File::open(path, OpenKind::Read, FileMode::Binary));
}

FileContents wholeUnlinkedFile(std::string_view path) {
    return wholeOpenFile(File::openUnlinked(path, OpenKind::Read, FileMode::Binary));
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
