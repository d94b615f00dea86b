#pragma once
// Internal to the platform layer: the names of a host folder's entries, looked up without
// regard to ASCII case.
//
// Reading a whole folder for every name that does not exist as spelled makes creating many
// files in one folder cost the square of their number. So the listing of a folder is kept for
// the rest of the run, in one cache per process, and kept exact by the kernel's change
// notifications (inotify): every entry created, removed or renamed in that folder, by this
// program or by any other, is applied to the listing before the next lookup answers. A
// folder whose listing cannot be kept exact that way (no notifications, a network or other
// file system whose changes may not be reported) is read again for every lookup, as before.
//
// The cache is per process rather than an object the callers own because every file
// operation of both programs resolves its path here; it has no visible state of its own
// (every answer is the one a fresh folder read gives), so only the read count below and the
// reset for tests show it. Not thread-safe: the programs have one thread.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// The names of the entries of `folder` (a host path; empty for the current folder) that are
// equal to `name` without regard to ASCII case, in byte order. Empty when the folder cannot be
// read.
std::vector<std::string> entriesIgnoringCase(const std::string& folder, std::string_view name);

// Drops every kept listing and stops watching their folders; the next lookups read afresh.
void forgetFolderListings();

// How many times a folder was read since the last forgetFolderListings().
std::size_t folderReads();

}  // namespace platform::host
