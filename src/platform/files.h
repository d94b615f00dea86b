#pragma once
// Files with DOS meaning: text and binary mode, the read-only attribute for every user
// (root included), rename that keeps DOS rules and a replace that never leaves the name
// missing. Every path argument is a DOS path text (see paths.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_status.h"

namespace platform {

// Text mode is DOS text mode: reading drops every CR and ends at the first byte 26 (Ctrl-Z);
// writing turns each LF into CR LF. Binary mode is byte for byte.
enum class FileMode { Text, Binary };

enum class OpenKind {
    Read,             // existing file, reading only
    Write,            // create or empty, writing only (fopen "w")
    ReadWrite,        // existing file, reading and writing, not emptied (fopen "r+")
    CreateReadWrite,  // create or empty, reading and writing (fopen "w+", DOS creat)
};

// An open file. Movable, closes itself. A default-constructed or failed File is closed and
// every operation on it fails harmlessly.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens a file. Fails (returns a closed File whose error() says why) when the file is
    // missing for Read and ReadWrite, or when writing is asked of a read-only file.
    static File open(std::string_view path, OpenKind kind, FileMode mode);

    // Opens an existing file (Read or ReadWrite) as open() does, but only when the name is no
    // link and the file has no other name, as either may lead to a file elsewhere: a
    // symbolic link (on Windows also a name whose file lies in another folder than the name's)
    // fails with ELOOP, a file with a second hard link with EMLINK. For a program whose folder
    // holds files from other players (m-forge run by a race batch file).
    static File openUnlinked(std::string_view path, OpenKind kind, FileMode mode);

    // A file without a name (gone once closed), for text handed from one program to another.
    static File anonymous();

    bool isOpen() const { return fd_ >= 0; }
    explicit operator bool() const { return isOpen(); }
    FileMode mode() const { return mode_; }
    // The host descriptor, to give a child program as its standard input or output
    // (process.h); -1 when closed. On Windows it is a C runtime descriptor (binary mode) of a
    // HANDLE made by CreateFileW and given to _open_osfhandle; _get_osfhandle reaches the
    // HANDLE. Whatever makes a File on either host stores such a descriptor in it.
    int descriptor() const { return fd_; }

    // Reads up to n bytes (after text translation); returns how many were stored.
    std::size_t read(void* buffer, std::size_t n);
    // One byte, or -1 at the end (in text mode Ctrl-Z is an end).
    int getChar();
    // Reads one line as DOS fgets does with a buffer of bufferSize bytes: at most
    // bufferSize - 1 characters, stopping after a line feed, which is kept. A longer line is
    // returned in pieces. Returns false (and an empty line) when nothing is left.
    bool readLine(std::string& line, std::size_t bufferSize);
    // Writes n bytes (LF becomes CR LF in text mode). Returns false on any failure.
    bool write(const void* data, std::size_t n);
    bool write(std::string_view text) { return write(text.data(), text.size()); }

    // Absolute byte position in the file (no translation), as DOS lseek/fseek SEEK_SET.
    bool seek(std::int64_t offset);
    std::int64_t tell() const;
    // Length of the file in bytes, or could not be told (never no for an open file).
    FileSize size() const;
    // Length of the file in bytes, or -1 when it could not be told.
    std::int64_t length() const;
    // True once a read found the end (or Ctrl-Z in text mode), or failed.
    bool atEnd() const { return atEnd_; }
    // True once a read failed: what was read before it is all there is, and it is not the
    // whole file. A failed read ends reading as the end of the file does.
    bool readFailed() const { return readFailed_; }
    // The host's error code of the last failure (open, read, write, sync, close); 0 when none
    // failed. A read that found the end is no failure.
    int error() const { return error_; }
    std::string reason() const { return systemReason(error_); }
    // Success, or the last failure with its reason.
    FileStatus status() const { return error_ == 0 ? FileStatus{} : FileStatus::failure(error_); }

    // What copyTo did: the bytes copied, and whether a write failed. Fewer bytes than asked
    // without a failed write mean that this file ended first or a read failed (readFailed()).
    struct CopyResult {
        std::uint64_t copied = 0;
        bool writeFailed = false;
    };
    // Copies up to `length` bytes from this file's position to `target`'s position and moves
    // both on, as reading blocks of `bufferSize` bytes and writing each does. Between two
    // binary files the host copies them itself where it can (no bytes through the program).
    CopyResult copyTo(File& target, std::uint64_t length, std::size_t bufferSize);

    // Puts what was written on the disk (fsync). False when the disk reports a failure.
    bool sync();
    // Closes the file; false when the host reports a failure (a write not completed). The
    // failure's reason stays in error().
    bool close();

private:
    friend class NewFile;
    friend class NewFileBatch;
    friend class ConfinedTree;
    int fd_ = -1;
    FileMode mode_ = FileMode::Binary;
    bool atEnd_ = false;
    bool textEnded_ = false;  // Ctrl-Z seen in text mode
    bool readFailed_ = false;
    int error_ = 0;
    // Read-ahead buffer of raw bytes (text translation happens as they are taken).
    std::string pending_;
    std::size_t pendingPos_ = 0;
    std::int64_t rawPos_ = 0;  // host position of the next byte not yet taken into pending_
    bool fillPending();
    bool copyInHost(File& target, std::uint64_t length, CopyResult& result);
    void copyThroughBuffer(File& target, std::uint64_t length, std::size_t bufferSize,
                           CopyResult& result);
    std::size_t takeText(char* out, std::size_t n, bool toLineFeed);
    long readHost(char* out, std::size_t n, std::int64_t at);
    // The host's own calls behind readHost, sync and close (each host's files.cpp).
    long readAtHost(char* out, std::size_t n, std::int64_t at);
    bool syncHost();
    bool closeHost();
    long writeHost(const char* data, std::size_t n, std::int64_t at);
    void dropReadAhead();
    bool writeRaw(const char* data, std::size_t n);
    void takeFrom(File& other) noexcept;
};

// A file written whole under a temporary name in its target's folder, put in the target's
// place only once complete: created exclusively (never through a link), flushed to disk and
// closed with the result checked, then renamed over the target name in one step (a link of
// that name is replaced as a name, never written through). Dropped or failed before that,
// the temporary file is removed and the target stays as it was.
class NewFile {
public:
    NewFile() = default;
    ~NewFile();
    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&& other) noexcept;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Creates the temporary file for `targetPath` (a DOS path text). Closed on failure, with
    // the reason in error().
    static NewFile create(std::string_view targetPath, FileMode mode);

    bool isOpen() const { return file_.isOpen(); }
    explicit operator bool() const { return isOpen(); }
    bool write(const void* data, std::size_t n) { return file_.write(data, n); }
    bool write(std::string_view text) { return file_.write(text); }
    File& file() { return file_; }
    // The host's error code of the last failure of creating, writing or committing; 0 when
    // none failed.
    int error() const { return error_ != 0 ? error_ : file_.error(); }
    std::string reason() const { return systemReason(error()); }
    // True once a commit has put the new file under the target name. After a failed commit
    // it is true only where a folder sync failed on a file system without hard links, so that
    // the rename could not be undone.
    bool renamed() const { return renamed_; }

    struct CommitOptions {
        bool readOnly = false;      // the new file carries the read-only attribute
        bool overReadOnly = false;  // a read-only target may be replaced
        // false: a new file that replaces nothing takes its name without waiting for the
        // disk (no old data is at stake; many small new files stay fast). A file that
        // replaces another is always flushed first.
        bool flushWhenNew = true;
    };
    // Gives the new file, at its commit, the attributes of `path` (a DOS path text) as if it
    // replaced that file: for a target that is a temporary name, put in place later by a
    // rename. A missing file gives a new file's attributes.
    void takeAttributesOf(std::string_view path);
    // Flushes, closes and renames the new file over the target, then puts the folder on disk.
    // The new file keeps the permission bits of the file it replaces. A failure (with its
    // reason) when any step fails, or when the target is read-only and overReadOnly is not
    // given: the temporary is removed and the target stays as it was (a folder that cannot be
    // put on disk after the rename has the rename undone; see renamed()).
    FileStatus commit(CommitOptions options);
    FileStatus commit() { return commit(CommitOptions{}); }
    // Removes the temporary file; the target stays as it was.
    void discard();

private:
    File file_;
    std::string tempHost_;
    std::string targetHost_;
    std::string attributesFrom_;
    int error_ = 0;
    bool renamed_ = false;
    FileStatus fail(int error);
};

// The bytes of a whole file (binary); no when it is missing; could not be told when it cannot
// be opened for another reason or not be read to its end.
FileContents wholeFile(std::string_view path);
// The same for a file opened with File::openUnlinked: a link or a file with another name is
// "could not be told", with ELOOP or EMLINK.
FileContents wholeUnlinkedFile(std::string_view path);
// The bytes of a whole file, or nothing when it cannot be opened or read to its end (a
// missing file and a failing disk alike: callers that must tell them apart use wholeFile).
std::optional<std::string> readWholeFile(std::string_view path);
// Writes a whole file through a NewFile in `mode` and commits it with the options; a failure
// with its reason (the old file kept, nothing left behind) when any step fails.
FileStatus writeWholeFile(std::string_view path, std::string_view bytes, FileMode mode,
                          NewFile::CommitOptions options = {});

// DOS attribute bits.
constexpr unsigned attrReadOnly = 0x01;
constexpr unsigned attrHidden = 0x02;
constexpr unsigned attrSystem = 0x04;
constexpr unsigned attrArchive = 0x20;

// Attributes of a file: read-only when no write bit is set; archive always (no POSIX form).
FileAttributes attributesOf(std::string_view path);
// The same, nothing when missing or not to be told.
std::optional<unsigned> getAttributes(std::string_view path);
// Sets the attributes: only read-only has a POSIX form (no write bits, or owner write).
FileStatus setAttributes(std::string_view path, unsigned attributes);

// Whether a file (or folder) of that name exists: yes, no, or could not be told.
FileAnswer fileExists(std::string_view path);
// The length in bytes of a regular file: yes with it, no when missing, could not be told on
// any other error (a folder or other non-file of that name gives EISDIR or EINVAL).
FileSize fileSize(std::string_view path);
// True only when fileExists answers yes (a failing disk reads as false: callers that must
// not take it for a missing file use fileExists).
bool exists(std::string_view path);
// Length in bytes, or -1 when fileSize does not answer yes.
std::int64_t fileLength(std::string_view path);
// Deletes a file; fails for a read-only or missing file.
FileStatus removeFile(std::string_view path);
// Renames a file, as DOS does: fails when the target exists or the source is missing.
// A read-only file can be renamed.
FileStatus renameFile(std::string_view from, std::string_view to);
// Renames `from` over `to` in one step, so the name `to` is never missing, and puts the
// folder's entries on disk. Fails when `to` is read-only, unless `overReadOnly` is given (the
// replaced file's attribute then never has to be taken away first). A folder that cannot be
// put on disk afterwards is a failure too: the rename is then undone (both names as before).
FileStatus replaceFile(std::string_view from, std::string_view to, bool overReadOnly = false);
// Puts a folder's entries on disk (after a rename into it or a removal from it), so that the
// change survives a power cut. A file system that cannot sync a folder is no failure.
FileStatus syncFolder(std::string_view folder);

}  // namespace platform
