/*
 * Finds the entries of a folder that match a name without regard to case, and keeps whole listings
 * in memory so that repeated lookups need not read the folder again. A path is turned into a key
 * of device and inode, the key finds the listing, and the lower-case name finds the group of
 * spellings. Under Watched upkeep, pending inotify reports are applied before each lookup; under
 * OwnChanges, listings follow only the changes passed to the note functions. The free functions at
 * the end share one FolderListings instance, and changing the upkeep empties it.
 */
#include "platform/folder_listings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/text.h"

#include <sys/inotify.h>
#include <sys/vfs.h>

namespace platform::host {

namespace {

// Device and inode name a folder whichever path leads to it, so two paths to one folder share a
// listing.
FolderKey keyOf(const struct stat& info) {
    return FolderKey{info.st_dev, info.st_ino};
}

// Entry names grouped by their lower-case form; each group in byte order.
using NameGroups = std::unordered_map<std::string, std::vector<std::string>>;

// Adding a name already present changes nothing, which lets a report repeat what a read has found.
// With README and readme kept, Readme goes between them, since capitals sort first in byte order.
void addName(NameGroups& groups, std::string_view name) {
    std::vector<std::string>& group = groups[lowerCase(name)];
    const auto at = std::lower_bound(group.begin(), group.end(), name);
    if (at == group.end() || *at != name) {
        group.insert(at, std::string(name));
    }
}

void removeName(NameGroups& groups, std::string_view name) {
    const auto found = groups.find(lowerCase(name));
    if (found == groups.end()) {
        return;
    }
    std::vector<std::string>& group = found->second;
    const auto at = std::lower_bound(group.begin(), group.end(), name);
    if (at != group.end() && *at == name) {
        group.erase(at);
    }
    // An emptied group goes too, so names that come and go do not pile up as empty groups.
    if (group.empty()) {
        groups.erase(found);
    }
}

// Reads the entries of an open folder (the descriptor is taken over and closed). Only the
// names equal to `wanted` without regard to case are kept, unless `wanted` is empty.
bool readFolder(int folderFd, std::string_view wanted, NameGroups& groups) {
    DIR* dir = ::fdopendir(folderFd);
    // The stream owns the descriptor only once fdopendir succeeds: a failure closes it here,
    // otherwise closedir does.
    if (dir == nullptr) {
        ::close(folderFd);
        return false;
    }
    const std::string wantedLower = lowerCase(wanted);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        // The length is compared first, so names of another length are never lower-cased when one
        // name is wanted.
        if (wanted.empty() || (name.size() == wanted.size() && lowerCase(name) == wantedLower)) {
            addName(groups, name);
        }
    }
    ::closedir(dir);
    return true;
}

int openFolder(const std::string& folder) {
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Returns a copy, so the result stays valid when the listing later changes or is dropped.
std::vector<std::string> groupOf(const NameGroups& groups, std::string_view name) {
    const auto found = groups.find(lowerCase(name));
    return found == groups.end() ? std::vector<std::string>() : found->second;
}

}  // namespace

// inotify reports only changes made through this system's kernel, so a folder on a network file
// system could change unseen. A type outside the list, or one that cannot be read, counts as not
// local.
bool isLocalFileSystem(int folderFd) {
    struct statfs info {};
    if (::fstatfs(folderFd, &info) != 0) {
        return false;
    }
    constexpr std::uint32_t ext234 = 0xEF53;
    constexpr std::uint32_t xfs = 0x58465342;
    constexpr std::uint32_t btrfs = 0x9123683E;
    constexpr std::uint32_t tmpfs = 0x01021994;
    constexpr std::uint32_t f2fs = 0xF2F52010;
    constexpr std::uint32_t overlay = 0x794C7630;
    constexpr std::uint32_t known[] = {ext234, xfs, btrfs, tmpfs, f2fs, overlay};
    // Two of the constants have their top bit set and would be negative in a signed 32-bit field;
    // the cast lets them compare equal.
    const auto type = static_cast<std::uint32_t>(info.f_type);
    return std::find(std::begin(known), std::end(known), type) != std::end(known);
}

namespace {

// Only changes to the set of names matter, so writes to files are not watched. A rename within the
// folder arrives as a removal of the old name and an addition of the new one. IN_ONLYDIR is no
// event: it makes adding the watch fail on anything but a folder.
constexpr std::uint32_t watchedChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The folder part of a host path ("" for a bare name) and its last component.
std::pair<std::string, std::string_view> splitEntryPath(std::string_view host) {
    const std::size_t slash = host.rfind('/');
    if (slash == std::string_view::npos) {
        return {std::string(), host};
    }
    // The root keeps its slash: "/a" gives "/" and "a", while "x/a" gives "x" and "a".
    return {std::string(host.substr(0, slash == 0 ? 1 : slash)), host.substr(slash + 1)};
}

// The kept listings and the way each is kept exact.
class FolderListings {
public:
    FolderListings() = default;
    ~FolderListings() { dropAll(); }
    FolderListings(const FolderListings&) = delete;
    FolderListings& operator=(const FolderListings&) = delete;

    std::vector<std::string> entriesIgnoringCase(const FolderKey& key, const std::string& folder,
                                                 std::string_view name);
    void forget() {
        dropAll();
        reads_ = 0;
    }
    std::size_t reads() const { return reads_; }
    void countRead() { ++reads_; }
    // Listings kept under one upkeep may already be out of date by the rules of the other, so none
    // is carried over.
    void setUpkeep(ListingUpkeep upkeep) {
        dropAll();
        upkeep_ = upkeep;
    }
    ListingUpkeep upkeep() const { return upkeep_; }

    // An own change: applied where the listing is kept from own changes.
    void noteChange(const FolderKey& key, std::string_view name, bool added);
    void noteChange(std::string_view hostPath, bool added);
    // Watched listings stay, because outside changes reach them through inotify.
    void dropOwnListings() {
        if (upkeep_ == ListingUpkeep::OwnChanges) {
            listings_.clear();
        }
    }

private:
    struct Listing {
        // Stays -1 for a listing kept from own changes.
        int watch = -1;
        NameGroups groups;
    };

    bool startWatching();
    void dropAll();
    void applyPendingChanges();
    void apply(const inotify_event& event);
    void dropWatch(int watch);
    const Listing* keep(const std::string& folder, const FolderKey& key);
    const Listing* keepUnwatched(const std::string& folder, const FolderKey& key);

    ListingUpkeep upkeep_ = ListingUpkeep::Watched;
    int notify_ = -1;
    // Map nodes do not move, so the pointers returned by keep and keepUnwatched hold until that
    // listing is erased.
    std::map<FolderKey, Listing> listings_;
    // Leads from a report's watch number to its listing. Entries here and in listings_ must go
    // together, or a report would recreate an empty listing through operator[].
    std::unordered_map<int, FolderKey> folderOfWatch_;
    // Counts folder reads, including those announced through countFolderRead. forget resets it; a
    // change of upkeep does not.
    std::size_t reads_ = 0;
};

bool FolderListings::startWatching() {
    if (notify_ < 0) {
        // Non-blocking, so that applyPendingChanges can read until the queue is empty without
        // waiting for a change.
        notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    return notify_ >= 0;
}

// Closing the inotify descriptor ends all its watches, so both maps must be emptied with it;
// startWatching opens a new one when next needed.
void FolderListings::dropAll() {
    if (notify_ >= 0) {
        ::close(notify_);
    }
    notify_ = -1;
    listings_.clear();
    folderOfWatch_.clear();
}

void FolderListings::dropWatch(int watch) {
    const auto found = folderOfWatch_.find(watch);
    if (found != folderOfWatch_.end()) {
        listings_.erase(found->second);
        folderOfWatch_.erase(found);
    }
}

void FolderListings::apply(const inotify_event& event) {
    const auto found = folderOfWatch_.find(event.wd);
    // Reports can still arrive for a listing already dropped, such as the IN_IGNORED that follows
    // IN_DELETE_SELF.
    if (found == folderOfWatch_.end()) {
        return;
    }
    if ((event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0) {
        dropWatch(event.wd);
        return;
    }
    if (event.len == 0) {
        return;
    }
    NameGroups& groups = listings_[found->second].groups;
    const std::string_view name(event.name);  // zero-padded to its length
    if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
        addName(groups, name);
    } else if ((event.mask & (IN_DELETE | IN_MOVED_FROM)) != 0) {
        removeName(groups, name);
    }
}

// Brings every listing up to date with the changes reported since the last lookup. A lost
// report (the queue overflowed) drops every listing.
void FolderListings::applyPendingChanges() {
    alignas(inotify_event) char buffer[16384];
    while (notify_ >= 0) {
        const ssize_t got = ::read(notify_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;  // nothing more pending (EAGAIN)
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Checked before apply, since this report belongs to no watch. dropAll has closed the
            // queue, so the rest of the buffer is abandoned as well.
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                dropAll();
                return;
            }
            apply(*event);
            // Records vary in length: a 16-byte header with a name padded to 16 bytes moves on by
            // 32.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// Reads a folder whole and keeps its listing under a watch; nothing when it cannot be kept
// exact (the caller then reads the folder itself).
const FolderListings::Listing* FolderListings::keep(const std::string& folder,
                                                    const FolderKey& key) {
    const int folderFd = openFolder(folder);
    struct stat opened {};
    // The path may lead to another folder by now, so the opened one must still have the key the
    // caller looked up.
    if (folderFd < 0 || ::fstat(folderFd, &opened) != 0 || keyOf(opened) != key ||
        !isLocalFileSystem(folderFd) || !startWatching()) {
        if (folderFd >= 0) {
            ::close(folderFd);
        }
        return nullptr;
    }
    // Watch first, then read: a change made while the folder is read is then either in what
    // was read or reported afterwards (or both), and applying it again changes nothing.
    const int watch =
        ::inotify_add_watch(notify_, folder.empty() ? "." : folder.c_str(), watchedChanges);
    // The watch was added by path, not through the open descriptor, so the path is checked once
    // more to prove that both mean the same folder.
    struct stat watched {};
    if (watch < 0 || ::stat(folder.empty() ? "." : folder.c_str(), &watched) != 0 ||
        keyOf(watched) != key) {
        ::close(folderFd);
        return nullptr;
    }
    Listing listing;
    listing.watch = watch;
    ++reads_;
    if (!readFolder(folderFd, "", listing.groups)) {
        return nullptr;
    }
    // inotify gives the same number again for a folder it already watches, for example one whose
    // listing was dropped after a move. Any older entry is cleared before the new one is recorded.
    dropWatch(watch);
    folderOfWatch_[watch] = key;
    return &(listings_[key] = std::move(listing));
}

// Reads a folder whole and keeps its listing, to be kept exact from the program's own changes.
const FolderListings::Listing* FolderListings::keepUnwatched(const std::string& folder,
                                                             const FolderKey& key) {
    const int folderFd = openFolder(folder);
    struct stat opened {};
    // No local file system is required here, since this listing does not depend on reports.
    if (folderFd < 0 || ::fstat(folderFd, &opened) != 0 || keyOf(opened) != key) {
        if (folderFd >= 0) {
            ::close(folderFd);
        }
        return nullptr;
    }
    Listing listing;
    ++reads_;
    if (!readFolder(folderFd, "", listing.groups)) {
        return nullptr;
    }
    return &(listings_[key] = std::move(listing));
}

std::vector<std::string> FolderListings::entriesIgnoringCase(const FolderKey& key,
                                                             const std::string& folder,
                                                             std::string_view name) {
    const bool watched = upkeep_ == ListingUpkeep::Watched;
    if (watched) {
        // Must come before the search below, which would otherwise answer from an outdated listing
        // or one about to be dropped.
        applyPendingChanges();
    }
    const auto kept = listings_.find(key);
    if (kept != listings_.end()) {
        return groupOf(kept->second.groups, name);
    }
    if (const Listing* listing = watched ? keep(folder, key) : keepUnwatched(folder, key)) {
        return groupOf(listing->groups, name);
    }
    // Not kept: read the folder for this one name, if it is still the folder of the key.
    NameGroups groups;
    const int folderFd = openFolder(folder);
    ++reads_;
    struct stat opened {};
    if (folderFd >= 0 && (::fstat(folderFd, &opened) != 0 || keyOf(opened) != key)) {
        ::close(folderFd);
        return {};
    }
    if (folderFd < 0 || !readFolder(folderFd, name, groups)) {
        return {};
    }
    return groupOf(groups, name);
}

void FolderListings::noteChange(const FolderKey& key, std::string_view name, bool added) {
    if (upkeep_ != ListingUpkeep::OwnChanges) {
        return;
    }
    const auto kept = listings_.find(key);
    // Nothing needs noting for a folder not kept: its next lookup reads it with the change already
    // made.
    if (kept == listings_.end()) {
        return;
    }
    if (added) {
        addName(kept->second.groups, name);
    } else {
        removeName(kept->second.groups, name);
    }
}

void FolderListings::noteChange(std::string_view hostPath, bool added) {
    // Tested before the path is resolved, which saves a stat when no listing could be affected.
    if (upkeep_ != ListingUpkeep::OwnChanges || listings_.empty()) {
        return;
    }
    const auto [folder, name] = splitEntryPath(hostPath);
    if (const std::optional<FolderKey> key = folderKey(folder)) {
        noteChange(*key, name, added);
    }
}

FolderListings& folderListings() {
    static FolderListings listings;
    return listings;
}

}  // namespace

std::optional<FolderKey> folderKey(const std::string& folder) {
    struct stat info {};
    // stat follows links, so a link to a folder gets the key of the folder it leads to, the same
    // one openFolder reaches.
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return keyOf(info);
}

std::vector<std::string> entriesIgnoringCase(const std::string& folder, std::string_view name) {
    const std::optional<FolderKey> key = folderKey(folder);
    if (!key) {
        return {};
    }
    return folderListings().entriesIgnoringCase(*key, folder, name);
}

std::vector<std::string> entriesIgnoringCase(const FolderKey& key, const std::string& folder,
                                             std::string_view name) {
    return folderListings().entriesIgnoringCase(key, folder, name);
}

void setListingUpkeep(ListingUpkeep upkeep) {
    folderListings().setUpkeep(upkeep);
}

ListingUpkeep listingUpkeep() {
    return folderListings().upkeep();
}

void noteEntryAdded(const std::string& hostPath) {
    folderListings().noteChange(hostPath, true);
}

void noteEntryRemoved(const std::string& hostPath) {
    folderListings().noteChange(hostPath, false);
}

void noteEntryAdded(const FolderKey& key, std::string_view name) {
    folderListings().noteChange(key, name, true);
}

void noteOutsideChanges() {
    folderListings().dropOwnListings();
}

void forgetFolderListings() {
    folderListings().forget();
}

std::size_t folderReads() {
    return folderListings().reads();
}

void countFolderRead() {
    folderListings().countRead();
}

}  // namespace platform::host
