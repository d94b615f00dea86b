#pragma once
// The current drive and folder.
#include <string>
#include <string_view>

namespace platform {

// The current folder as the host reports it (an absolute host path).
std::string currentFolder();
// Makes a folder (DOS path text) current; false when it cannot.
bool setCurrentFolder(std::string_view path);
// Makes a drive current (0 = A). Drives have no meaning on POSIX: a no-op there.
void setCurrentDrive(int drive);

// Stores the current folder, lower-cased, in `savedFolder`.
void rememberFolder(std::string& savedFolder);
// Makes the drive named by the folder's first letter, lower-cased, current ("a" the first
// drive), then makes the lower-cased folder current. False when the folder could not be made
// current (the current folder then stays as it was).
bool restoreFolder(std::string_view folder);

}  // namespace platform
