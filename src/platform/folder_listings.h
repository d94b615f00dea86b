#pragma once
// Internal to the platform layer: the names of a host folder's entries, looked up without
// regard to ASCII case.
//
// Reading a whole folder for every name that does not exist as spelled makes creating many
// files in one folder cost the square of their number. So the listing of a folder is kept for
// the rest of the run, in one cache per process, kept exact in one of two ways:
// - Watched (the default, for a program that runs while others change its folders, as korvant
//   does across the simulator's run): the kernel's change notifications (inotify) report
//   every entry created, removed or renamed in that folder, by this program or by any other,
//   and each is applied to the listing before the next lookup answers. A folder whose
//   listing cannot be kept exact that way (no notifications, a network or other file system
//   whose changes may not be reported) is read again for every lookup.
// - OwnChanges (a short run in which the program alone changes its folders, as m-forge):
//   no watch; the platform's own creates, renames and deletes are applied to the listing as
//   they are made (the note... calls below), and a child process drops every listing.
//
// The cache is per process rather than an object the callers own because every file
// operation of both programs resolves its path here; it has no visible state of its own
// (every answer is the one a fresh folder read gives), so only the read count below and the
// reset for tests show it. Not thread-safe: the programs have one thread.
//
// On Windows the host itself matches names without regard to case: no listing is kept, each
// lookup asks the host for the entries of that one name, and the note... calls have nothing
// to do.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

enum class ListingUpkeep { Watched, OwnChanges };

// Chooses how listings are kept exact from now on; every kept listing is dropped.
void setListingUpkeep(ListingUpkeep upkeep);
ListingUpkeep listingUpkeep();

// A folder is known by its device and inode (on Windows its volume's serial number and its
// file index), so that a relative path read before and after a change of the current folder
// is never taken for the same folder.
struct FolderKey {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FolderKey&) const = default;
};

// True for the local file systems whose every change is reported to a watch and whose sync
// (syncfs) puts all their written data on the disk: ext2/3/4, xfs, btrfs, tmpfs, f2fs and
// overlay. Network and user-space file systems are not among them. POSIX hosts only.
bool isLocalFileSystem(int fd);

// The key of a host folder (empty for the current folder); nothing when it is no folder.
std::optional<FolderKey> folderKey(const std::string& folder);

// The names of the entries of `folder` (a host path; empty for the current folder) that are
// equal to `name` without regard to ASCII case, in byte order. Empty when the folder cannot be
// read.
std::vector<std::string> entriesIgnoringCase(const std::string& folder, std::string_view name);
// The same for a folder whose key the caller holds (no look at the folder when its listing
// is kept).
std::vector<std::string> entriesIgnoringCase(const FolderKey& key, const std::string& folder,
                                             std::string_view name);

// The program's own changes: an entry it created (or renamed to) or removed (or renamed
// away), by host path, or by the folder's key and the entry's name. Applied to a listing kept
// from own changes; under a watch, which reports them itself, nothing is done.
void noteEntryAdded(const std::string& hostPath);
void noteEntryRemoved(const std::string& hostPath);
void noteEntryAdded(const FolderKey& key, std::string_view name);
// Something outside the listings' knowledge may have changed any folder (a child process
// ran): under OwnChanges every listing is dropped.
void noteOutsideChanges();

// Drops every kept listing and stops watching their folders; the next lookups read afresh.
void forgetFolderListings();

// How many times a folder was read since the last forgetFolderListings() (on Windows, how
// many times the host was asked for the entries of one name).
std::size_t folderReads();
// Counts a folder read whole elsewhere in the platform (not through a kept listing), so that
// folderReads() tells every read.
void countFolderRead();

}  // namespace platform::host
