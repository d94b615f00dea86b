#pragma once
// An advisory lock on a file (flock), held by one open file for as long as the lock object
// lives. The kernel lets the lock go when its holder ends, however it ends, so a holder that
// died never blocks the next one. The lock file keeps a short note from its holder (its
// process id) that a refused program can show.
#include <string>
#include <string_view>

namespace platform {

class FileLock {
public:
    enum class Status {
        Held,    // this object holds the lock
        Busy,    // another open file (of this or another process) holds it
        Failed,  // the lock file cannot be opened or created, or is not a plain file
    };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens (creating it when missing, never through a link) the lock file and takes the lock
    // without waiting.
    static FileLock tryLock(std::string_view path);

    Status status() const { return status_; }
    bool held() const { return status_ == Status::Held; }

    // Replaces the lock file's note; only the holder writes it. False on any failure.
    bool writeNote(std::string_view note);
    // The note the lock file holds, as far as it can be read (empty when none).
    std::string readNote() const;

    // Lets the lock go and closes the file.
    void release();

private:
    int fd_ = -1;
    Status status_ = Status::Failed;
};

// The process id of the running program, as text.
std::string processIdText();

}  // namespace platform
