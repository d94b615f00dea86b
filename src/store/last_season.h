#pragma once
// The season folder korvant served last, remembered for the desktop entry and korvant-page in
// <configuration folder>/korvant/last-season (one line: the folder's absolute host path).
#include <optional>
#include <string>

namespace store {

// <configFolder>/korvant/last-season.
std::string lastSeasonFile(const std::string& configFolder);

// Remembers `seasonFolder`; false (with the reason) when the file cannot be written. The old
// file stays until the new one is complete.
bool rememberLastSeason(const std::string& configFolder, const std::string& seasonFolder,
                        std::string& reason);

// The folder remembered, or nothing when none was (or the file is unreadable or empty).
std::optional<std::string> readLastSeason(const std::string& configFolder);

}  // namespace store
