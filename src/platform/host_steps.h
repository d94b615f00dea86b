#pragma once
// Internal to the platform layer: the small host calls under the code that both hosts share
// (file_lock_holder.cpp, local_dates.cpp, folder_making.cpp). Each host answers them in its own
// file of the header they serve.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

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

}  // namespace platform::host
