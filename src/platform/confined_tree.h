#pragma once
// A host folder tree that no name leads out of (the race batch interpreter's drive C:).
// Every name is resolved beneath the tree's root: by the kernel (openat2 with RESOLVE_BENEATH)
// where it has it, otherwise by a walk that opens one name at a time without following links
// and follows each symbolic link itself. A "..", an absolute link or a relative link that would
// leave the tree is refused, so nothing outside is opened, created, changed or deleted.
// On Windows the walk opens each name through its folder's handle, and every reparse point
// (symbolic link, junction, mount point) on the way or at the end is refused, wherever it
// leads; so are names Windows would read as something else: a drive, a stream (":"), a device
// (NUL, CON, COM1, ...), a name ending in a dot or blank.
// Paths are lists of names below the root, outermost first; each name is matched without
// regard to ASCII case against its folder's entries, as DOS names are (the spelling given
// first), and a name that matches nothing keeps the spelling given, so a new file takes it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/new_file_batch.h"

namespace platform {

class ConfinedTree {
public:
    enum class Resolution {
        Kernel,       // openat2 with RESOLVE_BENEATH (the walk when the kernel refuses it)
        CheckedWalk,  // always the walk
    };
    using Path = std::vector<std::string>;

    // What a name is. Refused: a link on the way leads out of the tree (or loops). Unknown:
    // the host could not tell (an error other than "no such name").
    enum class Kind { Missing, File, Folder, Other, Refused, Unknown };

    struct Entry {
        std::string name;
        Kind kind;
    };

    // The tree rooted at the host folder `root`; nothing when it cannot be opened as a folder.
    static std::optional<ConfinedTree> open(const std::string& root,
                                            Resolution wanted = Resolution::Kernel);
    ~ConfinedTree();
    ConfinedTree(ConfinedTree&& other) noexcept;
    ConfinedTree& operator=(ConfinedTree&& other) noexcept;
    ConfinedTree(const ConfinedTree&) = delete;
    ConfinedTree& operator=(const ConfinedTree&) = delete;

    Resolution resolution() const { return resolution_; }

    // The path with each name in the spelling its folder holds (see above).
    Path spelled(const Path& path) const;
    // What the (spelled) path names, links inside the tree followed.
    Kind kindOf(const Path& path) const;
    // The entries of a folder but "." and "..", in byte order of their names, each link's
    // kind that of what it leads to (Refused when it leads out). Nothing when the folder
    // cannot be read.
    std::optional<std::vector<Entry>> list(const Path& folder) const;

    // The whole bytes of a regular file; nothing when it cannot be opened or read.
    std::optional<std::string> readWholeFile(const Path& file) const;
    // A regular file opened for reading (closed on failure).
    File openForReading(const Path& file, FileMode mode) const;

    // A plain file: a regular file whose own name is no link (the names on the way may be
    // links that stay beneath the root), opened for reading, with its read-only attribute and
    // length taken from the open file. For files that come from other people, which must not
    // lead anywhere else.
    struct PlainFile {
        enum class Refusal {
            None,      // opened
            Missing,   // no such name
            Link,      // the name is a link (on Windows any reparse point)
            NotAFile,  // a folder, a device, a FIFO or a socket
            Outside,   // a link on the way leads out of the tree
            Unknown,   // the host could not tell: `error` says why
        };
        File file;  // closed unless refusal is None
        Refusal refusal = Refusal::Unknown;
        int error = 0;
        bool readOnly = false;
        std::uint64_t size = 0;
    };
    PlainFile openPlainFile(const Path& file, FileMode mode) const;
    // Sets or clears the read-only attribute of a plain file (see openPlainFile); false for a
    // link, a non-file or a failure.
    bool setPlainReadOnly(const Path& file, bool readOnly) const;
    // A regular file for output: created when missing, else emptied, or with `append`
    // written at its end. Closed when it is read-only, no regular file, or a file with
    // another name (a hard link, which may lie outside the tree).
    File openForOutput(const Path& file, bool append) const;
    // The new-file writer (new_file_batch.h) for files of a folder of the tree: temporary
    // files made in that folder and renamed there, the folder put on disk once. Nothing when
    // the folder cannot be opened.
    std::unique_ptr<NewFileBatch> newFiles(const Path& folder) const;

    // Deletes a file (a link as a name); fails for a read-only file, a file with another name
    // (a hard link), a folder or a missing name.
    bool removeFile(const Path& file) const;
    // Renames within the tree; fails when the target exists, the source is missing or is a
    // file with another name (a hard link).
    bool rename(const Path& from, const Path& to) const;
    bool makeFolder(const Path& folder) const;
    bool removeFolder(const Path& folder) const;
    // Attributes as files.h gives them (read-only, archive), of a file or folder.
    std::optional<unsigned> attributes(const Path& path) const;
    // Fails for a file with another name (a hard link): its attributes are that file's too.
    bool setReadOnly(const Path& file, bool readOnly) const;
    // Puts a folder's entries on disk (after renames); false when the disk reports a failure.
    bool syncFolder(const Path& folder) const;

    // The host path of a folder of the tree: for a child program's working folder.
    std::string hostPath(const Path& path) const;

private:
    // The host's own steps of resolving names beneath the root, in the host's source file.
    struct Host;
    ConfinedTree(int rootFd, std::string root, Resolution resolution);
    // Closes the root folder's descriptor: the host's close, in the host's source file.
    static void closeRoot(int rootFd);

    // The root folder's descriptor (on Windows a C runtime descriptor owning the folder's
    // handle, as a File's descriptor is).
    int rootFd_ = -1;
    std::string root_;
    Resolution resolution_ = Resolution::Kernel;
};

}  // namespace platform
