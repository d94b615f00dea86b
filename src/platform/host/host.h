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

}  // namespace platform::host
