#pragma once
// What the file system answered. A question (does it exist, how long is it, what is in it)
// has three answers: yes, no, and "could not be told" when the host reported any error other
// than "no such file" (ENOENT) or "not a folder" (ENOTDIR). The third carries the host's
// reason and is never to be taken for the second. An operation (write, close, rename, sync)
// either succeeded or failed with the host's reason.
#include <cstdint>
#include <string>
#include <utility>

namespace platform {

// The host's text for an error code (errno), such as "Input/output error"; on Windows, for a
// file another program holds (EBUSY), "It is used by another program".
std::string systemReason(int error);

// True for the errors that mean "there is no such file": ENOENT and ENOTDIR.
bool meansMissing(int error);

// The result of an operation: success, or the host's error code. Tests as a bool so that
// `if (!removeFile(p))` keeps its meaning.
class FileStatus {
public:
    FileStatus() = default;
    static FileStatus failure(int error);

    bool ok() const { return error_ == 0; }
    operator bool() const { return ok(); }  // NOLINT: an operation's success reads as a bool
    int error() const { return error_; }
    std::string reason() const { return systemReason(error_); }

private:
    int error_ = 0;
};

enum class Found { Yes, No, Unknown };

// The answer to a question about a file. It does not convert to bool: a caller says which of
// the three it handles.
class FileAnswer {
public:
    static FileAnswer present() { return FileAnswer(Found::Yes, 0); }
    static FileAnswer missing() { return FileAnswer(Found::No, 0); }
    // ENOENT and ENOTDIR give no; every other error could not be told.
    static FileAnswer fromError(int error);

    Found found() const { return found_; }
    bool yes() const { return found_ == Found::Yes; }
    bool no() const { return found_ == Found::No; }
    bool unknown() const { return found_ == Found::Unknown; }
    // The host's error code and text when the answer could not be told.
    int error() const { return error_; }
    std::string reason() const { return systemReason(error_); }

protected:
    FileAnswer(Found found, int error) : found_(found), error_(error) {}

private:
    Found found_;
    int error_;
};

// How long a file is: yes with its length in bytes, no (missing), or could not be told.
class FileSize : public FileAnswer {
public:
    FileSize(FileAnswer answer, std::int64_t bytes = 0) : FileAnswer(answer), bytes_(bytes) {}
    std::int64_t bytes() const { return bytes_; }

private:
    std::int64_t bytes_;
};

// What is in a file: yes with all its bytes, no (missing), or could not be told (it could
// not be opened or not be read to its end).
class FileContents : public FileAnswer {
public:
    FileContents(FileAnswer answer, std::string bytes = {})
        : FileAnswer(answer), bytes_(std::move(bytes)) {}
    const std::string& bytes() const { return bytes_; }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

// The DOS attributes of a file (see files.h): yes with them, no (missing), or could not be
// told.
class FileAttributes : public FileAnswer {
public:
    FileAttributes(FileAnswer answer, unsigned bits = 0) : FileAnswer(answer), bits_(bits) {}
    unsigned bits() const { return bits_; }

private:
    unsigned bits_;
};

}  // namespace platform
