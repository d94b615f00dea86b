#pragma once
// The entries of a folder and making new folders, with DOS path texts (see paths.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names of a folder's entries ("." and ".." left out), in byte order; nothing when the
// folder cannot be read.
std::optional<std::vector<std::string>> folderEntries(std::string_view folder);

// True when the path names a folder itself, not a link to one (nor anything else).
bool isPlainFolder(std::string_view path);

// Makes a folder; true when it was made or a folder of that name is already there itself. A
// link of that name is not taken for the folder, even when it points to one: what is written
// in the folder then stays where the path says.
bool makeFolder(std::string_view path);

// Removes a folder that is empty; false when it is not there, not empty or cannot be removed.
bool removeEmptyFolder(std::string_view path);

}  // namespace platform
