#pragma once
// Internal to the platform layer: looking up a name in a host folder the way DOS names are
// matched, without regard to ASCII case. The rest of the program goes through paths.h.
#include <optional>
#include <string>
#include <string_view>

namespace platform::host {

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
