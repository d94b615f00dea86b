/*
 * Opens, lists, creates, renames and removes entries beneath one root folder; a lookup that would
 * leave it fails instead of being followed. Operations take a path as a list of names, which
 * Host::openBeneath checks and resolves from rootFd_, either by one openat2 call or by a walk that
 * follows links itself. Calls that act on a name open its parent folder first and work through
 * that descriptor. Failed opens give their reason in errno. Changes to names are reported to the
 * kept folder listings, which spelled uses to match names whatever their case.
 */
#include "platform/confined_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <utility>

#include "platform/fault_seam.h"
#include "platform/folder_listings.h"
#include "platform/text.h"

namespace platform {

namespace {

constexpr int mostLinks = 40;  // as the kernel's own limit for one path
constexpr mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;

// A descriptor closed at the end of its scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.fd_, -1));
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

int openat2Beneath(int rootFd, const char* path, int flags, unsigned mode) {
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags | O_CLOEXEC);
    // openat2 answers EINVAL to a mode without O_CREAT, where plain openat ignores it.
    how.mode = (flags & O_CREAT) != 0 ? mode : 0;
    // An absolute link, or one that leads above the root, fails with EXDEV instead of being
    // followed.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    // EAGAIN means a rename or mount elsewhere raced the lookup and the kernel could not vouch
    // for it; the lookup is tried again (a bounded number of times, so a tree renamed without
    // pause cannot hold the caller forever), as is EINTR.
    constexpr int attempts = 64;
    int fd = -1;
    for (int i = 0; i < attempts; ++i) {
        fd = static_cast<int>(::syscall(SYS_openat2, rootFd, path, &how, sizeof how));
        if (fd >= 0 || (errno != EAGAIN && errno != EINTR)) {
            break;
        }
    }
    return fd;
}

// A name that stands for one entry of its folder.
bool isEntryName(std::string_view name) {
    // The length 2 makes the NUL one of the characters looked for. A slash would turn one name
    // into two, and a NUL would cut the name short at c_str().
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// An empty path passes: it stands for the root itself, which joined turns into ".".
bool allEntryNames(const ConfinedTree::Path& path) {
    return std::all_of(path.begin(), path.end(),
                       [](const std::string& n) { return isEntryName(n); });
}

std::string joined(const ConfinedTree::Path& path) {
    std::string text;
    for (const std::string& name : path) {
        text += text.empty() ? "" : "/";
        text += name;
    }
    return text.empty() ? "." : text;
}

ConfinedTree::Kind kindOfMode(mode_t mode) {
    if (S_ISREG(mode)) {
        return ConfinedTree::Kind::File;
    }
    return S_ISDIR(mode) ? ConfinedTree::Kind::Folder : ConfinedTree::Kind::Other;
}

// ENOTDIR counts as missing, since nothing can lie beneath a file. Errors that prove neither
// absence nor refusal, such as EACCES, become Unknown.
ConfinedTree::Kind kindOfError(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return ConfinedTree::Kind::Missing;
        case EXDEV:
        case ELOOP:
            return ConfinedTree::Kind::Refused;
        default:
            return ConfinedTree::Kind::Unknown;
    }
}

bool isReadOnlyMode(mode_t mode) {
    return (mode & writeBits) == 0;
}

// The names of a folder (an open descriptor of any kind) but "." and "..", with their types.
std::optional<std::vector<std::pair<std::string, unsigned char>>> folderNames(int folderFd) {
    // Opened anew because the given descriptor may be O_PATH, which cannot be read; the new one
    // also starts at the first entry.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) {
        return std::nullopt;
    }
    host::countFolderRead();
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        return std::nullopt;
    }
    std::vector<std::pair<std::string, unsigned char>> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(std::string(name), entry->d_type);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// A regular file with another name besides this one (a hard link, which may lie outside the
// tree): writing to it, or changing its attributes, would change that file too, so neither
// is done; nor is the name removed or renamed.
bool hasOtherNames(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_nlink > 1;
}

// A regular file's descriptor from an open with O_NONBLOCK (so that a FIFO never hangs the
// open), made blocking again; -1 (closed) for anything else.
int regularFileOnly(int fd) {
    struct stat info {};
    if (fd < 0) {
        return -1;
    }
    // The flags are read first so that clearing O_NONBLOCK leaves others, such as the O_APPEND of
    // openForOutput, in place.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sets or clears the read-only attribute of an open regular file (-1 for none), which it
// closes; false when it cannot.
bool setReadOnlyOf(int openFile, bool readOnly) {
    const Descriptor fd(openFile);
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || hasOtherNames(info) ||
        injectFault(FileCall::Attributes)) {
        return false;
    }
    // The mask 07777 drops the file type. Clearing the attribute gives write permission back to
    // the owner alone: 0666 becomes 0444 when set, and then 0644 when cleared.
    const mode_t mode =
        readOnly ? (info.st_mode & 07777 & ~writeBits) : ((info.st_mode & 07777) | S_IWUSR);
    return ::fchmod(fd.get(), mode) == 0;
}

}  // namespace

// The root is opened once and lookups start from its descriptor, so a root folder renamed
// afterwards is still the same tree to them. Without openat2 the checked walk is used, even when
// Kernel was wanted.
std::optional<ConfinedTree> ConfinedTree::open(const std::string& root, Resolution wanted) {
    const int fd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    Resolution resolution = wanted;
    if (resolution == Resolution::Kernel) {
        // Kernels before 5.6, and sandboxes that filter the call, do not have openat2.
        const int probe = openat2Beneath(fd, ".", O_PATH | O_DIRECTORY, 0);
        if (probe < 0) {
            resolution = Resolution::CheckedWalk;
        } else {
            ::close(probe);
        }
    }
    return ConfinedTree(fd, root, resolution);
}

void ConfinedTree::closeRoot(int rootFd) {
    ::close(rootFd);
}

// The host's steps of the tree: opening names beneath the root.
struct ConfinedTree::Host {
    static int openBeneath(const ConfinedTree& tree, const Path& path, int flags,
                           unsigned mode = 0);
    static int openByWalk(const ConfinedTree& tree, const Path& path, int flags, unsigned mode);
    static int openParent(const ConfinedTree& tree, const Path& path);
    static Kind kindOfEntry(const ConfinedTree& tree, const Path& folder, const std::string& name,
                            unsigned char type);
};

// Opens a path of the tree with `flags`, every link on the way followed only while it stays
// beneath the root; errno EXDEV when it would leave, ELOOP for too many links.
int ConfinedTree::Host::openBeneath(const ConfinedTree& tree, const Path& path, int flags,
                                    unsigned mode) {
    // Checked before either kind of lookup: a ".." may come from a link's text but not from a
    // caller. ENOENT makes such a path look missing, and the second, creating open in
    // openForOutput fails on it in the same way.
    if (!allEntryNames(path)) {
        errno = ENOENT;
        return -1;
    }
    if (tree.resolution_ == Resolution::Kernel) {
        return openat2Beneath(tree.rootFd_, joined(path).c_str(), flags, mode);
    }
    return openByWalk(tree, path, flags, mode);
}

// The walk: each name opened on its own without following links; a link's text is read
// and its names take the link's place, ".." going back one folder but never above the root.
int ConfinedTree::Host::openByWalk(const ConfinedTree& tree, const Path& path, int flags,
                                   unsigned mode) {
    // The open folders from the root to the current one. The first is a copy of rootFd_, so
    // closing the stack leaves the tree's own descriptor open, and ".." never pops it.
    std::vector<Descriptor> folders;
    folders.emplace_back(::fcntl(tree.rootFd_, F_DUPFD_CLOEXEC, 0));
    if (folders.back().get() < 0) {
        return -1;
    }
    // Names still to be resolved, the next at the front. For a/l/f with l a link to "../b": a is
    // opened, l is replaced so that "..", b and f are pending, ".." goes back to the root, b is
    // opened, and f is then opened in it.
    std::deque<std::string> pending(path.begin(), path.end());
    int links = 0;
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.pop_front();
        if (name.empty() || name == ".") {
            continue;
        }
        // Going back takes the parent's descriptor from the stack and does not ask the host for
        // "..", so a folder moved during the walk still leads back to the one it was reached from.
        if (name == "..") {
            if (folders.size() == 1) {
                errno = EXDEV;
                return -1;
            }
            folders.pop_back();
            continue;
        }
        const int at = folders.back().get();
        struct stat info {};
        if (::fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && pending.empty() && (flags & O_CREAT) != 0) {
                return ::openat(at, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
            }
            return -1;
        }
        if (S_ISLNK(info.st_mode) && pending.empty() && (flags & O_NOFOLLOW) != 0) {
            errno = ELOOP;  // the last name itself is a link, which the caller refuses
            return -1;
        }
        if (S_ISLNK(info.st_mode)) {
            std::string target(4096, '\0');
            const ssize_t length = ::readlinkat(at, name.c_str(), target.data(), target.size());
            // A text that fills the whole buffer may have been cut off, so it is not followed.
            if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
                return -1;
            }
            target.resize(static_cast<std::size_t>(length));
            // The 40th link is still followed and the 41st refused, which also ends a link that
            // leads back to itself.
            if (++links > mostLinks) {
                errno = ELOOP;
                return -1;
            }
            if (target.front() == '/') {
                errno = EXDEV;  // an absolute link always leads out of the tree
                return -1;
            }
            std::deque<std::string> names;
            // "a//b/" gives a, an empty name, b and an empty name. The walk skips empty names, but
            // the last one keeps b from being the final pending name, so b must be a folder.
            for (std::size_t start = 0; start <= target.size();) {
                const std::size_t end = std::min(target.find('/', start), target.size());
                names.push_back(target.substr(start, end - start));
                start = end + 1;
            }
            pending.insert(pending.begin(), names.begin(), names.end());
            continue;
        }
        if (pending.empty()) {
            // O_NOFOLLOW is added although the name was just seen to be no link: if it has been
            // swapped for one since, the open does not follow it.
            return ::openat(at, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
        }
        folders.emplace_back(
            ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folders.back().get() < 0) {
            return -1;
        }
    }
    // Reached when the path was empty or its last pending name was empty, "." or "..": the answer
    // is the current folder itself.
    return ::openat(folders.back().get(), ".", flags | O_CLOEXEC, mode);
}

// The folder that holds the path's last name, for the calls that work on the name itself.
int ConfinedTree::Host::openParent(const ConfinedTree& tree, const Path& path) {
    // The root has no name inside the tree, so an empty path is refused. A path of one name leaves
    // an empty parent path, which is the root.
    if (path.empty() || !isEntryName(path.back())) {
        errno = EINVAL;
        return -1;
    }
    return openBeneath(tree, Path(path.begin(), path.end() - 1), O_RDONLY | O_DIRECTORY);
}

// Finds how each name is spelled on the host, left to right, looking inside the folders already
// spelled. An exact match wins over one that differs in case, and a name without a match stays as
// wanted. With only Data on the host, {"DATA", "new.txt"} becomes {"Data", "new.txt"}.
ConfinedTree::Path ConfinedTree::spelled(const Path& path) const {
    Path result;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const std::string& wanted = path[i];
        Descriptor folder(
            isEntryName(wanted) ? Host::openBeneath(*this, result, O_PATH | O_DIRECTORY) : -1);
        struct stat info {};
        // Only ENOENT from an open folder leads to the search below. The order matters: errno
        // belongs to fstatat only once the folder is known to be open.
        if (folder.get() < 0 ||
            ::fstatat(folder.get(), wanted.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 ||
            errno != ENOENT) {
            result.push_back(wanted);
            continue;
        }
        // The folder's kept listing answers (read once, kept current through every change),
        // found by the open folder's identity so that it is this folder's listing.
        struct stat folderInfo {};
        std::vector<std::string> matches;
        if (::fstat(folder.get(), &folderInfo) == 0) {
            matches = host::entriesIgnoringCase(
                host::FolderKey{folderInfo.st_dev, folderInfo.st_ino}, hostPath(result), wanted);
        }
        result.push_back(matches.empty() ? wanted : matches.front());
    }
    return result;
}

// A last link is followed, so the kind is that of its target. O_PATH does not open the entry for
// use, so a FIFO cannot hang the call and an unreadable file still has a kind.
ConfinedTree::Kind ConfinedTree::kindOf(const Path& path) const {
    const Descriptor fd(Host::openBeneath(*this, path, O_PATH));
    if (fd.get() < 0) {
        return kindOfError(errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return Kind::Unknown;
    }
    return kindOfMode(info.st_mode);
}

ConfinedTree::Kind ConfinedTree::Host::kindOfEntry(const ConfinedTree& tree, const Path& folder,
                                                   const std::string& name, unsigned char type) {
    // The type from the listing saves a lookup for files and folders. Links and entries without a
    // type go through kindOf, which gives Refused for a link out of the tree and Missing for a
    // dangling one.
    switch (type) {
        case DT_REG:
            return Kind::File;
        case DT_DIR:
            return Kind::Folder;
        case DT_LNK:
        case DT_UNKNOWN: {
            Path path = folder;
            path.push_back(name);
            return tree.kindOf(path);
        }
        default:
            return Kind::Other;
    }
}

std::optional<std::vector<ConfinedTree::Entry>> ConfinedTree::list(const Path& folder) const {
    const Descriptor fd(Host::openBeneath(*this, folder, O_PATH | O_DIRECTORY));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    const auto names = folderNames(fd.get());
    if (!names) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    entries.reserve(names->size());
    for (const auto& [name, type] : *names) {
        entries.push_back({name, Host::kindOfEntry(*this, folder, name, type)});
    }
    return entries;
}

File ConfinedTree::openForReading(const Path& file, FileMode mode) const {
    File opened;
    if (injectFault(FileCall::Open)) {
        return opened;
    }
    opened.fd_ = regularFileOnly(Host::openBeneath(*this, file, O_RDONLY | O_NONBLOCK));
    opened.mode_ = mode;
    return opened;
}

File ConfinedTree::openForOutput(const Path& file, bool append) const {
    File opened;
    if (injectFault(FileCall::Open)) {
        return opened;
    }
    const int flags = O_WRONLY | O_NONBLOCK | (append ? O_APPEND : 0);
    int fd = Host::openBeneath(*this, file, flags);
    bool created = false;
    if (fd < 0 && errno == ENOENT) {
        fd = Host::openBeneath(*this, file, flags | O_CREAT | O_EXCL, 0666);
        created = fd >= 0;
        if (created) {
            host::noteEntryAdded(hostPath(file));
        }
    }
    fd = regularFileOnly(fd);
    struct stat info {};
    // Truncating comes last, after the read-only and hard link checks, so a file refused by them
    // keeps its contents; O_TRUNC in the open would have emptied it first. A file just created
    // skips the checks, as a strict umask could make it look read-only.
    const bool refused = fd >= 0 && !created &&
                         (::fstat(fd, &info) != 0 || isReadOnlyMode(info.st_mode) ||
                          hasOtherNames(info) || (!append && ::ftruncate(fd, 0) != 0));
    if (refused) {
        ::close(fd);
        fd = -1;
    }
    opened.fd_ = fd;
    opened.mode_ = FileMode::Binary;
    return opened;
}

std::unique_ptr<NewFileBatch> ConfinedTree::newFiles(const Path& folder) const {
    const int fd = Host::openBeneath(*this, folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return nullptr;
    }
    return std::unique_ptr<NewFileBatch>(new NewFileBatch(fd, hostPath(folder)));
}

bool ConfinedTree::removeFile(const Path& file) const {
    const Descriptor folder(Host::openParent(*this, file));
    struct stat info {};
    // The descriptor is tested first because an empty path gives -1, and back() must not be called
    // on such a path. A link is removed as a name of its own, its target untouched.
    if (folder.get() < 0 ||
        ::fstatat(folder.get(), file.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && isReadOnlyMode(info.st_mode)) ||
        hasOtherNames(info)) {
        return false;
    }
    if (injectFault(FileCall::Remove)) {
        return false;
    }
    if (::unlinkat(folder.get(), file.back().c_str(), 0) != 0) {
        return false;
    }
    host::noteEntryRemoved(hostPath(file));
    return true;
}

bool ConfinedTree::rename(const Path& from, const Path& to) const {
    const Descriptor source(Host::openParent(*this, from));
    const Descriptor target(Host::openParent(*this, to));
    struct stat info {};
    if (source.get() < 0 || target.get() < 0 ||
        ::fstatat(source.get(), from.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        hasOtherNames(info) || injectFault(FileCall::Rename)) {
        return false;
    }
    // RENAME_NOREPLACE lets the kernel refuse an existing target in the same step as the rename,
    // so nothing created in between is overwritten.
    if (::renameat2(source.get(), from.back().c_str(), target.get(), to.back().c_str(),
                    RENAME_NOREPLACE) != 0) {
        return false;
    }
    host::noteEntryRemoved(hostPath(from));
    host::noteEntryAdded(hostPath(to));
    return true;
}

bool ConfinedTree::makeFolder(const Path& folder) const {
    const Descriptor parent(Host::openParent(*this, folder));
    if (parent.get() < 0 || ::mkdirat(parent.get(), folder.back().c_str(), 0777) != 0) {
        return false;
    }
    host::noteEntryAdded(hostPath(folder));
    return true;
}

bool ConfinedTree::removeFolder(const Path& folder) const {
    const Descriptor parent(Host::openParent(*this, folder));
    if (parent.get() < 0 || ::unlinkat(parent.get(), folder.back().c_str(), AT_REMOVEDIR) != 0) {
        return false;
    }
    host::noteEntryRemoved(hostPath(folder));
    return true;
}

// Only the read-only attribute is read from the host; the archive one is reported for every entry.
// A mode of 0444 gives both, 0644 only attrArchive.
std::optional<unsigned> ConfinedTree::attributes(const Path& path) const {
    const Descriptor fd(Host::openBeneath(*this, path, O_PATH));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        return std::nullopt;
    }
    return attrArchive | (isReadOnlyMode(info.st_mode) ? attrReadOnly : 0u);
}

// Does its own checks instead of using regularFileOnly, which would lose the reason: a failure
// leaves plain without a descriptor but with a refusal, an error code or both.
ConfinedTree::PlainFile ConfinedTree::openPlainFile(const Path& file, FileMode mode) const {
    using Refusal = PlainFile::Refusal;
    PlainFile plain;
    plain.file.mode_ = mode;
    if (injectFault(FileCall::Open)) {
        plain.error = EIO;
        return plain;
    }
    Descriptor fd(Host::openBeneath(*this, file, O_RDONLY | O_NONBLOCK | O_NOFOLLOW));
    if (fd.get() < 0) {
        plain.error = errno;
        plain.refusal = errno == ELOOP        ? Refusal::Link
                        : errno == EXDEV      ? Refusal::Outside
                        : meansMissing(errno) ? Refusal::Missing
                                              : Refusal::Unknown;
        return plain;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        plain.error = errno;
        return plain;
    }
    if (!S_ISREG(info.st_mode)) {
        plain.refusal = Refusal::NotAFile;
        return plain;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        plain.error = errno;
        return plain;
    }
    plain.refusal = Refusal::None;
    plain.readOnly = isReadOnlyMode(info.st_mode);
    plain.size = static_cast<std::uint64_t>(info.st_size);
    // release passes the descriptor to the File; otherwise fd would close it on return.
    plain.file.fd_ = fd.release();
    return plain;
}

// Refuses a link as the last name, where setReadOnly follows it. A descriptor opened for reading
// is enough for fchmod.
bool ConfinedTree::setPlainReadOnly(const Path& file, bool readOnly) const {
    return setReadOnlyOf(
        regularFileOnly(Host::openBeneath(*this, file, O_RDONLY | O_NONBLOCK | O_NOFOLLOW)),
        readOnly);
}

bool ConfinedTree::setReadOnly(const Path& file, bool readOnly) const {
    return setReadOnlyOf(regularFileOnly(Host::openBeneath(*this, file, O_RDONLY | O_NONBLOCK)),
                         readOnly);
}

bool ConfinedTree::syncFolder(const Path& folder) const {
    // Not O_PATH, as fsync fails on such a descriptor.
    const Descriptor fd(Host::openBeneath(*this, folder, O_RDONLY | O_DIRECTORY));
    if (fd.get() < 0 || injectFault(FileCall::Sync)) {
        return false;
    }
    // Some file systems cannot sync a folder; their entries are then as safe as they get.
    return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

// A root of "/" gets no second slash: {"a", "b"} gives "/a/b" there and "/srv/a/b" under "/srv".
std::string ConfinedTree::hostPath(const Path& path) const {
    std::string host = root_;
    for (const std::string& name : path) {
        host += host.ends_with('/') ? "" : "/";
        host += name;
    }
    return host;
}

}  // namespace platform
