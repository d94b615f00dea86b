#pragma once
// Internal to the test kit: removing what a scratch folder holds without ever following a link
// out of it, however the host makes links (symbolic links, Windows junctions and other
// reparse points), read-only files and folders included.
#include <filesystem>

namespace testing_support {

// Removes every entry of `folder` (a link as a name, never what it points to); the folder
// itself stays.
void removeEntries(const std::filesystem::path& folder);
// Removes the folder and everything in it the same way.
void removeTree(const std::filesystem::path& folder);

}  // namespace testing_support
