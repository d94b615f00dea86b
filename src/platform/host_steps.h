#pragma once
// Internal to the platform layer: the small host calls under the code that both hosts share
// (file_lock_moves.cpp, local_dates.cpp, folder_making.cpp). Each host answers them in its own
// file of the header they serve.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace platform::host {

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
