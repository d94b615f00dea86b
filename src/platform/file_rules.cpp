// What DOS does to a file by its name, written once for both hosts on the host's calls of
// host/host.h: opening it, its attributes, whether it is there and its size, removing, renaming and
// replacing it, putting a folder's entries on disk, and the whole-file writer (NewFile) that
// puts a new file under the name in one step. The fault seam is injected here, at each host call,
// so a fault sweep runs the same steps on either host.
#include <cerrno>
#include <string>

#include "platform/fault_seam.h"
#include "platform/files.h"
#include "platform/folder_listings.h"
#include "platform/host/host.h"
#include "platform/paths.h"

namespace platform {

namespace {

// The entry a host path leads to, links followed: 0, or the errno value.
int statOf(const std::string& host, host::Entry& entry) {
    return injectFault(FileCall::Stat) ? EIO : host::entryOf(host, entry);
}

// The entry of the name itself: 0, or the errno value.
int ownStatOf(const std::string& host, host::Entry& entry) {
    return injectFault(FileCall::Stat) ? EIO : host::ownEntryOf(host, entry);
}

// The error for a name that is there but is no regular file.
int notAFileError(const host::Entry& entry) {
    return entry.folder ? EISDIR : EINVAL;
}

// A rename done: the program's own change, for the kept listings.
void noteRenamed(const std::string& source, const std::string& target) {
    host::noteEntryRemoved(source);
    host::noteEntryAdded(target);
}

// A second name, next to it, for the file a rename is about to replace, so that the rename can
// be undone when it cannot be put on disk. Empty when the file system has no hard links (the
// rename then cannot be undone).
std::string linkAside(const std::string& targetHost) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string aside = host::besideName(targetHost, attempt, ".old");
        const int error = host::hardLink(targetHost, aside);
        if (error == 0) {
            return aside;
        }
        if (error != EEXIST) {
            return {};
        }
    }
    return {};
}

// Takes the read-only attribute off a file about to be replaced where the host's rename
// refuses to replace one, and puts it back unless the replacement is made.
class ReadOnlyLifted {
public:
    ReadOnlyLifted(const std::string& host, const host::Entry& own, bool present)
        : host_(host),
          own_(own),
          lifted_(present && own.readOnly && host::liftReadOnly(host, own)) {}
    ~ReadOnlyLifted() {
        if (lifted_) {
            host::restoreAttributes(host_, own_);
        }
    }
    ReadOnlyLifted(const ReadOnlyLifted&) = delete;
    ReadOnlyLifted& operator=(const ReadOnlyLifted&) = delete;
    // The replacement is made: the attribute went with the old file.
    void replaced() { lifted_ = false; }

private:
    const std::string& host_;
    host::Entry own_;
    bool lifted_;
};

// What renameIntoPlace did.
struct PlaceResult {
    int error = 0;         // 0, or the errno value
    bool renamed = false;  // the new file is under the target name (even after an error)
};

// Puts the names back after a rename whose folder could not be put on disk: the new file under
// `fromHost`, the old one (kept under `aside`) under its name. On a best-effort basis: the
// error is what the caller reports either way. True when it is undone.
bool undoRename(const std::string& fromHost, const std::string& targetHost,
                const std::string& aside) {
    if (host::renameNoReplace(targetHost, fromHost) != 0) {
        return false;
    }
    noteRenamed(targetHost, fromHost);
    if (!aside.empty()) {
        if (host::renameNoReplace(aside, targetHost) != 0) {
            return false;
        }
        host::noteEntryAdded(targetHost);
    }
    return true;
}

// Renames `fromHost` over `targetHost` (a read-only target included: the callers have decided
// it may be replaced), then puts the folder on disk when `sync` is given. When that fails, the
// names are put back as they were before (the new file under `fromHost`, the old one under its
// name), so a failure leaves the old file in place wherever the file system allows; only where
// it has no hard links does the new file stay. A target that cannot be told is not replaced.
PlaceResult renameIntoPlace(const std::string& fromHost, const std::string& targetHost, bool sync) {
    host::Entry own;
    const int ownError = ownStatOf(targetHost, own);
    if (ownError != 0 && !meansMissing(ownError)) {
        return {ownError, false};
    }
    const bool replacing = ownError == 0;
    if (replacing && own.folder) {
        return {EISDIR, false};
    }
    ReadOnlyLifted lifted(targetHost, own, replacing);
    if (const int error = replacing ? host::replaceableError(targetHost) : 0; error != 0) {
        return {error, false};
    }
    const std::string aside = replacing && sync ? linkAside(targetHost) : std::string();
    const int renameError =
        injectFault(FileCall::Rename) ? EIO : host::renameReplacing(fromHost, targetHost, sync);
    if (renameError != 0) {
        if (!aside.empty()) {
            host::removeOwnName(aside);
        }
        return {renameError, false};
    }
    noteRenamed(fromHost, targetHost);
    const int error =
        !sync ? 0 : (injectFault(FileCall::FolderSync) ? EIO : host::syncFolderOf(targetHost));
    if (error == 0) {
        lifted.replaced();
        if (!aside.empty()) {
            host::removeOwnName(aside);  // only a second name: the file itself stays
        }
        return {0, true};
    }
    if (replacing && aside.empty()) {
        lifted.replaced();
        return {error, true};
    }
    const bool undone = undoRename(fromHost, targetHost, aside);
    if (!undone) {
        lifted.replaced();
    }
    return {error, !undone};
}

// Creates a new file next to the target under a name nobody uses. Its descriptor, or -1 with
// the errno value in `error`.
int createTemporary(const std::string& targetHost, std::string& tempHost, int& error) {
    if (injectFault(FileCall::Open)) {
        error = EIO;
        return -1;
    }
    error = EEXIST;
    for (unsigned attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        tempHost = host::besideName(targetHost, attempt, ".new");
        const int fd = host::createExclusive(tempHost, error);
        if (fd >= 0) {
            host::noteEntryAdded(tempHost);
            return fd;
        }
    }
    return -1;
}

host::OpenWay wayOf(OpenKind kind) {
    switch (kind) {
        case OpenKind::Read:
            return {.read = true, .write = false, .create = false};
        case OpenKind::Write:
            return {.read = false, .write = true, .create = true};
        case OpenKind::ReadWrite:
            return {.read = true, .write = true, .create = false};
        case OpenKind::CreateReadWrite:
            return {.read = true, .write = true, .create = true};
    }
    return {};
}

}  // namespace

File File::anonymous() {
    File file;
    if (!injectFault(FileCall::Open)) {
        file.fd_ = host::openAnonymous(file.error_);
    }
    return file;
}

File File::open(std::string_view path, OpenKind kind, FileMode mode) {
    File file;
    file.mode_ = mode;
    if (injectFault(FileCall::Open)) {
        file.error_ = EIO;
        return file;
    }
    file.fd_ = host::openFile(hostPath(path), wayOf(kind), file.error_);
    return file;
}

FileSize File::size() const {
    if (!isOpen()) {
        return FileSize(FileAnswer::fromError(EBADF));
    }
    std::int64_t bytes = 0;
    const int error = injectFault(FileCall::Fstat) ? EIO : host::sizeOfOpen(fd_, bytes);
    if (error != 0) {
        return FileSize(FileAnswer::fromError(error));
    }
    return FileSize(FileAnswer::present(), bytes);
}

FileAttributes attributesOf(std::string_view path) {
    host::Entry entry;
    if (const int error = statOf(hostPath(path), entry); error != 0) {
        return FileAttributes(FileAnswer::fromError(error));
    }
    return FileAttributes(FileAnswer::present(), entry.dosAttributes);
}

FileStatus setAttributes(std::string_view path, unsigned attributes) {
    const std::string host = hostPath(path);
    host::Entry entry;
    if (const int error = statOf(host, entry); error != 0) {
        return FileStatus::failure(error);
    }
    if (injectFault(FileCall::Attributes)) {
        return FileStatus::failure(EIO);
    }
    if (const int error = host::setDosAttributes(host, entry, attributes); error != 0) {
        return FileStatus::failure(error);
    }
    return {};
}

FileAnswer fileExists(std::string_view path) {
    host::Entry entry;
    const int error = statOf(hostPath(path), entry);
    return error == 0 ? FileAnswer::present() : FileAnswer::fromError(error);
}

FileSize fileSize(std::string_view path) {
    host::Entry entry;
    if (const int error = statOf(hostPath(path), entry); error != 0) {
        return FileSize(FileAnswer::fromError(error));
    }
    if (!entry.regular) {
        return FileSize(FileAnswer::fromError(notAFileError(entry)));
    }
    return FileSize(FileAnswer::present(), entry.size);
}

FileStatus removeFile(std::string_view path) {
    const std::string host = hostPath(path);
    host::Entry entry;
    if (const int error = statOf(host, entry); error != 0) {
        // A link that leads nowhere is removed as a name; any other failure is the reason.
        if (!meansMissing(error)) {
            return FileStatus::failure(error);
        }
        if (const int ownError = ownStatOf(host, entry); ownError != 0) {
            return FileStatus::failure(meansMissing(ownError) ? error : ownError);
        }
    }
    if (entry.folder) {
        return FileStatus::failure(EISDIR);
    }
    if (entry.readOnly) {
        return FileStatus::failure(EACCES);
    }
    const int error = injectFault(FileCall::Remove) ? EIO : host::unlinkName(host);
    if (error != 0) {
        return FileStatus::failure(error);
    }
    host::noteEntryRemoved(host);
    return {};
}

FileStatus renameFile(std::string_view from, std::string_view to) {
    const std::string source = hostPath(from);
    const std::string target = hostPath(to);
    if (!host::pathExists(source)) {
        return FileStatus::failure(ENOENT);
    }
    // Refused here for a host that cannot refuse an existing target in the rename itself.
    if (host::pathExists(target)) {
        return FileStatus::failure(EEXIST);
    }
    const int error = injectFault(FileCall::Rename) ? EIO : host::renameNoReplace(source, target);
    if (error != 0) {
        return FileStatus::failure(error);
    }
    noteRenamed(source, target);
    return {};
}

FileStatus replaceFile(std::string_view from, std::string_view to, bool overReadOnly) {
    const std::string source = hostPath(from);
    const std::string target = hostPath(to);
    if (!host::pathExists(source)) {
        return FileStatus::failure(ENOENT);
    }
    if (!overReadOnly) {
        host::Entry entry;
        const int error = statOf(target, entry);
        if (error != 0 && !meansMissing(error)) {
            return FileStatus::failure(error);
        }
        host::Entry own;
        const int ownError = error == 0 ? 0 : ownStatOf(target, own);
        if (ownError != 0 && !meansMissing(ownError)) {
            return FileStatus::failure(ownError);
        }
        if ((error == 0 && entry.readOnly) || (ownError == 0 && own.readOnly)) {
            return FileStatus::failure(EACCES);
        }
    }
    const PlaceResult placed = renameIntoPlace(source, target, true);
    if (placed.error != 0) {
        return FileStatus::failure(placed.error);
    }
    return {};
}

FileStatus syncFolder(std::string_view folder) {
    const std::string host = hostPath(folder);
    const int error = injectFault(FileCall::FolderSync)
                          ? EIO
                          : host::syncFolder(host.empty() ? std::string(".") : host);
    return error == 0 ? FileStatus{} : FileStatus::failure(error);
}

NewFile NewFile::create(std::string_view targetPath, FileMode mode) {
    NewFile created;
    created.targetHost_ = hostPath(targetPath);
    std::string temp;
    int error = 0;
    const int fd = createTemporary(created.targetHost_, temp, error);
    if (fd < 0) {
        NewFile failed;
        failed.error_ = error != 0 ? error : EIO;
        return failed;
    }
    created.tempHost_ = temp;
    created.file_.fd_ = fd;
    created.file_.mode_ = mode;
    return created;
}

namespace {

// The file a new file takes its attributes from: its own entry and what a link of that name
// leads to. Missing is no failure (`found` false); any other failure to examine it is.
int examineModel(const std::string& host, host::Entry& own, host::Entry& followed, bool& found,
                 bool& followedKnown) {
    const int ownError = ownStatOf(host, own);
    if (ownError != 0) {
        found = false;
        return meansMissing(ownError) ? 0 : ownError;
    }
    const int error = statOf(host, followed);
    if (error != 0 && !meansMissing(error)) {
        return error;
    }
    found = !own.folder;
    followedKnown = error == 0;
    return 0;
}

}  // namespace

void NewFile::takeAttributesOf(std::string_view path) {
    attributesFrom_ = hostPath(path);
}

FileStatus NewFile::commit(CommitOptions options) {
    if (!file_.isOpen()) {
        return fail(error());
    }
    // A target that cannot be told is no missing one: the data sync, the read-only check and
    // the second name of the old file all hang on it.
    host::Entry own;
    const int ownError = ownStatOf(targetHost_, own);
    if (ownError != 0 && !meansMissing(ownError)) {
        return fail(ownError);
    }
    const bool replacing = ownError == 0;
    host::Entry followed;
    bool followedKnown = false;
    if (replacing) {
        const int error = statOf(targetHost_, followed);
        if (error != 0 && !meansMissing(error)) {
            return fail(error);  // a link that leads nowhere is replaced as a name
        }
        followedKnown = error == 0;
        if (own.folder) {
            return fail(EISDIR);
        }
    }
    const bool targetReadOnly = replacing && (own.readOnly || (followedKnown && followed.readOnly));
    if (targetReadOnly && !options.overReadOnly) {
        return fail(EACCES);
    }
    const bool flush = replacing || options.flushWhenNew;
    bool adopting = replacing;
    if (!replacing && !attributesFrom_.empty()) {
        const int error = examineModel(attributesFrom_, own, followed, adopting, followedKnown);
        if (error != 0) {
            return fail(error);
        }
    }
    // A new file that replaces nothing already has a new file's attributes.
    if (adopting || options.readOnly) {
        const int error =
            injectFault(FileCall::Attributes)
                ? EIO
                : host::adoptAttributes(file_.fd_, tempHost_, adopting ? &own : nullptr,
                                        followedKnown ? &followed : nullptr, options.readOnly);
        if (error != 0) {
            return fail(error);
        }
    }
    if (flush && !file_.sync()) {
        return fail(file_.error());
    }
    if (!file_.close()) {
        return fail(file_.error());
    }
    const PlaceResult placed = renameIntoPlace(tempHost_, targetHost_, flush);
    if (placed.renamed) {
        tempHost_.clear();
        renamed_ = true;
    }
    if (placed.error != 0) {
        return fail(placed.error);
    }
    return {};
}

void NewFile::discard() {
    file_.close();
    if (!tempHost_.empty()) {
        if (host::removeOwnName(tempHost_)) {
            host::noteEntryRemoved(tempHost_);
        }
        tempHost_.clear();
    }
}

}  // namespace platform
