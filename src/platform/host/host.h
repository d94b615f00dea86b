#pragma once
// Internal to the platform layer: the host's own calls under the code that both hosts share.
// Each host answers them in its own folder (host/posix/, host/windows/), in the file of the
// header they serve; the rest of the program goes through the public headers of platform/.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_lock.h"

namespace platform::host {

// The lock file (a host path) for reading and writing, created when missing; a link (which a
// season pack could plant, pointing anywhere) and anything but a regular file are refused. Its
// descriptor, or -1.
int openLockFile(const std::string& hostPath);
// Takes the lock on an open lock file without waiting: held, busy (another holds it), or
// failed.
FileLock::Status lockWithoutWaiting(int fd);

// The local time zone's calendar time of a moment (seconds since the epoch); false when the
// host cannot tell it.
bool localTimeOf(std::int64_t seconds, std::tm& local);

// True for a character that separates the parts of a host path.
bool isPathSeparator(char c);
// Where the folders of a host path to make start: past a root ("/", "X:\", "\\server\share\")
// that is no folder to make.
std::size_t firstMadePart(const std::string& path);
// Makes one folder whose parent exists; true when it was made or something of that name is
// there (the caller tells whether it is a folder). False with the system's text in `reason`.
bool makeOneFolder(const std::string& path, std::string& reason);

// Names in a host folder, looked up the way DOS names are matched: without regard to ASCII
// case.

// True when something of that host path exists (a dangling link counts).
bool pathExists(const std::string& path);
// True when the host path names a regular file (links followed).
bool isRegularFile(const std::string& path);

// `folder` + "/" + `name`, with "." standing for the current folder when `folder` is empty.
std::string entryPath(const std::string& folder, std::string_view name);

// The entry of `folder` named `name`: the spelling given when `accept` takes it, otherwise
// the smallest entry name (in byte order) equal to `name` without regard to case that
// `accept` takes. Nothing when none does.
std::optional<std::string> findEntry(const std::string& folder, std::string_view name,
                                     bool (*accept)(const std::string& path));

// How DOS opens a file (files.h's OpenKind): for reading, for writing, or both; `create` makes
// it when missing and empties it when it is there.
struct OpenWay {
    bool read = true;
    bool write = false;
    bool create = false;
};
// A file opened with DOS meaning, of a regular file only (a folder is EISDIR, a device or FIFO
// EINVAL), refused for writing (EACCES) when it has the read-only attribute. Its descriptor,
// or -1 with the errno value in `error`.
int openFile(const std::string& path, OpenWay way, int& error);
// A file without a name, for reading and writing, gone when it is closed: its descriptor, or
// -1 (with the errno value in `error` where the host tells one).
int openAnonymous(int& error);
// The size of an open file: 0, or the errno value.
int sizeOfOpen(int fd, std::int64_t& size);

// Files by name, under the DOS file rules of file_rules.cpp. Each call is one host call (or the
// few that make one step on that host), gives 0 or the errno value, and asks no fault seam:
// the rules above inject the faults, the same on both hosts.

// What a host path names, as the DOS file rules ask it.
struct Entry {
    bool folder = false;
    bool regular = false;        // a file of data: no folder, device, FIFO or socket
    bool readOnly = false;       // the read-only attribute as the host keeps it
    std::int64_t size = 0;       // of a regular file
    unsigned dosAttributes = 0;  // read-only, hidden, system and archive (files.h's attr bits)
    std::uint32_t hostBits = 0;  // the host's own: POSIX mode bits, Windows attributes
};

// The entry a host path leads to, links followed.
int entryOf(const std::string& path, Entry& entry);
// The entry of the name itself: a link (a reparse point on Windows) is not followed.
int ownEntryOf(const std::string& path, Entry& entry);
// Gives the file `current` describes the DOS attributes `attributes`; what DOS does not know
// of it stays.
int setDosAttributes(const std::string& path, const Entry& current, unsigned attributes);

// Removes a name (a file, or a link as a name).
int unlinkName(const std::string& path);
// Removes a name of the program's own making (a temporary, a second name), read-only or not.
// True when it is gone.
bool removeOwnName(const std::string& path);
// Renames, refusing a target that exists in the same step where the host can.
int renameNoReplace(const std::string& from, const std::string& to);
// Renames over a target that may exist; with `writeThrough` the host has the rename on disk
// when it returns where it can do so in the same call (see syncFolderOf).
int renameReplacing(const std::string& from, const std::string& to, bool writeThrough);
// Makes `second` another name of the file `existing` (a hard link).
int hardLink(const std::string& existing, const std::string& second);
// Puts a folder's entries on disk (after a rename into it or a removal from it). A file system
// that cannot do so at all is no failure.
int syncFolder(const std::string& folder);
// Puts the entries of the folder that holds `path` on disk after a rename. A file system that
// cannot do so at all is no failure.
int syncFolderOf(const std::string& path);
// Whether the file of that name can be replaced now: EBUSY when another program holds it open
// without sharing its removal. Asked before a second name of it is made.
int replaceableError(const std::string& path);
// Takes the read-only attribute off a file a rename is about to replace, where the host's
// rename refuses to replace a read-only file; true when it did (restoreAttributes puts it
// back).
bool liftReadOnly(const std::string& path, const Entry& own);
void restoreAttributes(const std::string& path, const Entry& own);

// A name beside `path`, in its folder, that nobody else uses: "." + its name + "." + this
// process + "-" + `attempt` + `suffix`.
std::string besideName(const std::string& path, unsigned attempt, const char* suffix);
// Creates a new file for reading and writing that is never an existing one and never reached
// through a link: its descriptor, or -1 with the errno value in `error` (EEXIST when the name
// is taken).
int createExclusive(const std::string& path, int& error);
// Gives a new file (open as `fd`, named `path`) the attributes it takes on replacing a file
// (`own`, the name replaced itself, and `followed`, the file it leads to, each null when there
// is none), read-only when asked. With both null it keeps a new file's own, read-only as asked.
int adoptAttributes(int fd, const std::string& path, const Entry* own, const Entry* followed,
                    bool readOnly);

}  // namespace platform::host
