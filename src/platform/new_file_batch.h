#pragma once
// Many files of one folder written whole and put in place together: the batched form of
// NewFile (files.h), with its guarantees. Each file is created exclusively under a temporary
// name in the folder (never through a link) and written whole; then the data of all of them
// goes to the disk at once (one sync of the file system, where the host allows it) before the
// first takes its name; then each is renamed over its target in one step; then the folder's
// entries go to the disk once. Wherever a run stops or the power goes, each target is its old
// file or its new one, whole.
//
// As with NewFile, a file that replaces nothing needs no flush (no old data is at stake): when
// none of the batch's files replaces a file, nothing waits for the disk. Where the host has no
// sync of a whole file system (Windows, or a file system whose sync cannot be trusted), each
// file that replaces another is flushed by itself as it is finished.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files.h"

namespace platform {

class NewFileBatch {
public:
    // The files go to `folder`, a DOS path text (empty for the current folder). A folder that
    // cannot be opened gives a batch whose every create fails.
    explicit NewFileBatch(std::string_view folder = {});
    // Syncs the folder after renames, then removes every temporary file not put in place.
    ~NewFileBatch();
    NewFileBatch(const NewFileBatch&) = delete;
    NewFileBatch& operator=(const NewFileBatch&) = delete;

    // Starts the new file for `name`, a plain name in the folder, matched without regard to
    // case against the folder's entries and the batch's earlier files, as DOS matches names.
    // Its index, or nothing when it cannot be created or a file of that name is read-only
    // (DOS does not create over one).
    std::optional<std::size_t> create(std::string_view name, FileMode mode);
    // The temporary file, open for writing until finish.
    File& file(std::size_t index) { return files_[index].file; }
    // The file is written whole: it takes the replaced file's permission bits (on Windows its
    // hidden and system attributes) and is closed, the result checked. False (the file dropped)
    // when any step fails.
    bool finish(std::size_t index);
    // Drops a file not yet put in place; its target stays as it was.
    void discard(std::size_t index);

    // Puts the data of every finished file on the disk, when any of them replaces a file.
    // False when the disk reports a failure; no file can then be put in place. A file created
    // afterwards needs another flush before any file is put in place.
    bool flush();
    // Renames a finished file over its target, after flush. False (the temporary removed,
    // the target as it was) when it fails.
    bool putInPlace(std::size_t index);
    // Puts the folder's entries on disk once after the renames, when they replaced files.
    // False when the disk reports a failure: the new names may then not survive a power cut,
    // though each target is its old or its new file, whole, either way.
    bool syncFolder();

    // The host's error code of the last step that failed (EACCES for a read-only target,
    // EINVAL for a name that is no plain name); 0 when none failed.
    int error() const { return error_; }
    std::string reason() const { return systemReason(error_); }

private:
    friend class ConfinedTree;
    // No open folder.
    static constexpr std::intptr_t noFolder = -1;
    // The files go to the open folder `folder` (taken over: a descriptor on POSIX hosts, a
    // HANDLE on Windows), whose host path is `folderHost`.
    NewFileBatch(std::intptr_t folder, std::string folderHost);

    enum class State { Open, Finished, Placed, Dropped };
    struct Entry {
        File file;
        std::string temporary;  // name in the folder
        std::string target;     // name in the folder
        bool replaces = false;  // a file of the target name was there before the batch
        bool adoptMode = false;
        // What the new file takes of the replaced one, when adoptMode: its permission bits on
        // POSIX hosts, its hidden and system attributes on Windows.
        unsigned mode = 0;
        State state = State::Open;
    };

    std::string targetFor(std::string_view name, bool& replaces);
    bool createTemporary(Entry& entry);

    // The host's part (new_file_batch.cpp of each host); each call that can fail gives the
    // host's error code, 0 when it did not fail.
    // Opens folderHost_ into folder_ (noFolder when it cannot).
    void openFolder();
    // Learns the folder's key, how its files reach the disk and the temporary names' suffix.
    void learnFolder();
    void closeFolder();
    // Looks at the file `entry` replaces: EACCES when it is read-only, its own error when it
    // cannot be examined; what the new file is to take of it is noted in entry.mode.
    int examineTarget(Entry& entry);
    // Creates entry.temporary exclusively, never through a link, open for writing in
    // entry.file; EEXIST when that name is taken.
    int openTemporary(Entry& entry);
    // Gives the finished file what it takes of the replaced one (entry.mode).
    int adoptMode(Entry& entry);
    void removeTemporary(const Entry& entry);
    // Puts the data of every written file of the folder's file system on the disk at once.
    int syncFileSystem();
    // Renames entry.temporary over entry.target in one step.
    int renameOverTarget(const Entry& entry);
    // Puts the folder's entries on the disk.
    int syncFolderEntries();

    std::string folderHost_;
    std::intptr_t folder_ = noFolder;
    bool keyKnown_ = false;  // the folder's key, for its kept listing
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    bool syncEach_ = false;  // no sync of the whole file system: each file is flushed itself
    unsigned newFileMode_ = 0;
    std::string temporarySuffix_;
    std::vector<Entry> files_;
    // The batch's own targets by their lower-case name: not in the folder until put in place.
    std::unordered_map<std::string, std::string> ownTargets_;
    bool flushed_ = false;
    bool folderNeedsSync_ = false;
    int error_ = 0;
    // Notes a failure's error code (EIO when the host gave none) and returns false.
    bool failed(int error);
};

}  // namespace platform
