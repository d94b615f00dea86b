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
// Lower-cases `folder` in place, makes the drive named by its first letter current ("a" the
// first drive), then makes the folder current. Neither step reports a failure.
void restoreFolder(std::string& folder);

}  // namespace platform
