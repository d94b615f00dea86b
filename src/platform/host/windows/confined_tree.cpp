#include "platform/confined_tree.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "platform/fault_seam.h"
#include "platform/host/windows/host_calls.h"
#include "platform/text.h"

// Not in every winternl.h: setting a file's information through its handle.
extern "C" NTSYSAPI NTSTATUS NTAPI NtSetInformationFile(HANDLE file, PIO_STATUS_BLOCK status,
                                                        PVOID information, ULONG length,
                                                        FILE_INFORMATION_CLASS kind);

namespace platform {

namespace {

using Kind = ConfinedTree::Kind;

// NTSTATUS values the walk tells apart.
constexpr NTSTATUS statusNoSuchFile = static_cast<NTSTATUS>(0xC000000FL);
constexpr NTSTATUS statusNameInvalid = static_cast<NTSTATUS>(0xC0000033L);
constexpr NTSTATUS statusNameNotFound = static_cast<NTSTATUS>(0xC0000034L);
constexpr NTSTATUS statusPathNotFound = static_cast<NTSTATUS>(0xC000003AL);
constexpr NTSTATUS statusPathSyntaxBad = static_cast<NTSTATUS>(0xC000003BL);
constexpr NTSTATUS statusDeletePending = static_cast<NTSTATUS>(0xC0000056L);
constexpr NTSTATUS statusNotADirectory = static_cast<NTSTATUS>(0xC0000103L);
constexpr NTSTATUS statusReparseTagNotHandled = static_cast<NTSTATUS>(0xC0000279L);
constexpr NTSTATUS statusReparseNotResolved = static_cast<NTSTATUS>(0xC0000280L);
constexpr NTSTATUS statusStoppedOnSymlink = static_cast<NTSTATUS>(0x8000002DL);

constexpr ULONG shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A folder on the way is held without FILE_SHARE_DELETE: it cannot be renamed or replaced
// while names below it are opened.
constexpr ULONG shareHeldFolder = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr ACCESS_MASK lookAccess = FILE_READ_ATTRIBUTES | SYNCHRONIZE;
// The longest name of a folder's entry, in UTF-16 units (NTFS, FAT's long names); a longer one
// would not even fit the counted text the host takes.
constexpr std::size_t longestName = 255;

// A handle closed at the end of its scope.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.handle_, nullptr));
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    HANDLE release() { return std::exchange(handle_, nullptr); }
    void reset(HANDLE handle = nullptr) {
        if (handle_ != nullptr) {
            ::CloseHandle(handle_);
        }
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

// What an open of a name of the tree gave: a handle, or what stopped it.
struct Opened {
    Handle handle;
    Kind failure = Kind::Missing;
    explicit operator bool() const { return static_cast<bool>(handle); }
};

Opened failed(Kind kind) {
    Opened opened;
    opened.failure = kind;
    return opened;
}

Kind kindOfStatus(NTSTATUS status) {
    switch (status) {
        case statusNoSuchFile:
        case statusNameInvalid:
        case statusNameNotFound:
        case statusPathNotFound:
        case statusPathSyntaxBad:
        case statusDeletePending:
        case statusNotADirectory:
            return Kind::Missing;
        case statusReparseTagNotHandled:
        case statusReparseNotResolved:
        case statusStoppedOnSymlink:
            return Kind::Refused;
        default:
            return Kind::Unknown;
    }
}

// A name that stands for one entry of its folder and for nothing else to Windows: no ".."
// or ".", no separator, drive, stream (":") or wildcard, no device name (whatever its
// extension), and no trailing dot or blank (which Windows' own calls drop).
bool isEntryName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ') {
        return false;
    }
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return !windows::isDeviceName(name);
}

// Opens `name` (one entry name, or empty for `folder` itself) relative to the open `folder`,
// a reparse point as itself, never what it points to.
NTSTATUS openRelative(HANDLE folder, const std::wstring& name, ACCESS_MASK access, ULONG share,
                      ULONG disposition, ULONG options, Handle& out) {
    UNICODE_STRING text{};
    text.Buffer = const_cast<PWSTR>(name.c_str());
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes{};
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE handle = nullptr;
    const NTSTATUS result =
        ::NtCreateFile(&handle, access | SYNCHRONIZE, &attributes, &status, nullptr,
                       FILE_ATTRIBUTE_NORMAL, share, disposition,
                       options | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_REPARSE_POINT |
                           FILE_OPEN_FOR_BACKUP_INTENT,
                       nullptr, 0);
    if (result >= 0) {
        out.reset(handle);
    }
    return result;
}

using windows::entryOf;
using windows::finalPath;
using windows::sameIgnoringCase;

FILE_ATTRIBUTE_TAG_INFO attributesOf(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info)) {
        info.FileAttributes = INVALID_FILE_ATTRIBUTES;
    }
    return info;
}

Kind kindOfHandle(HANDLE handle) {
    const DWORD attributes = attributesOf(handle).FileAttributes;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return Kind::Unknown;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Kind::Folder;
    }
    return ::GetFileType(handle) == FILE_TYPE_DISK ? Kind::File : Kind::Other;
}

bool isReadOnlyHandle(HANDLE handle) {
    const DWORD attributes = attributesOf(handle).FileAttributes;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// A file with another name besides this one (a hard link, which may lie outside the tree):
// writing to it, or changing its attributes, would change that file too, so neither is done;
// nor is the name removed or renamed. A count Windows cannot tell counts as another name.
bool hasOtherNames(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (kindOfHandle(handle) != Kind::File) {
        return false;
    }
    return !::GetFileInformationByHandle(handle, &info) || info.nNumberOfLinks > 1;
}

// A folder of the tree, open, and the path Windows gives it.
struct Folder {
    Handle handle;
    std::wstring path;
};

// Opens the entry `name` of `folder` for `access`, refused when it is a reparse point, or when
// Windows says the handle is anything but that entry of that folder (Wine follows a host's
// symbolic links without showing them as reparse points, so the path tells where the handle
// leads). `path` receives the entry's path.
Opened openEntry(const Folder& folder, std::string_view name, ACCESS_MASK access, ULONG share,
                 ULONG disposition, ULONG options, std::wstring* path = nullptr) {
    if (!isEntryName(name)) {
        return failed(Kind::Missing);
    }
    const std::wstring wide = windows::toWide(name);
    if (wide.size() > longestName) {
        return failed(Kind::Unknown);  // as the host answers a name too long for it
    }
    Opened opened;
    const NTSTATUS status =
        openRelative(folder.handle.get(), wide, access, share, disposition, options, opened.handle);
    if (status < 0) {
        return failed(kindOfStatus(status));
    }
    const DWORD attributes = attributesOf(opened.handle.get()).FileAttributes;
    const std::wstring where = finalPath(opened.handle.get());
    const std::wstring expected = entryOf(folder.path, wide);
    if (attributes == INVALID_FILE_ATTRIBUTES || where.empty()) {
        return failed(Kind::Unknown);
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || where.size() != expected.size() ||
        !sameIgnoringCase(where.substr(0, folder.path.size()), folder.path) ||
        !sameIgnoringCase(where, expected)) {
        return failed(Kind::Refused);
    }
    if (path != nullptr) {
        *path = where;
    }
    return opened;
}

// The same object opened again with other access (no name is looked up again).
Handle reopened(HANDLE handle, ACCESS_MASK access, ULONG share, ULONG options) {
    Handle again;
    if (openRelative(handle, L"", access, share, FILE_OPEN, options, again) < 0) {
        return Handle();
    }
    return again;
}

// A C runtime descriptor that owns the handle, as File keeps it; -1 (the handle closed) when
// none can be had.
int descriptorOf(Handle handle, int flags) {
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), flags | _O_BINARY);
    if (fd >= 0) {
        handle.release();
    }
    return fd;
}

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

bool setDisposition(HANDLE handle) {
    FILE_DISPOSITION_INFO info{};
    info.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &info, sizeof info) != 0;
}

bool emptied(HANDLE handle) {
    FILE_END_OF_FILE_INFO info{};
    return ::SetFileInformationByHandle(handle, FileEndOfFileInfo, &info, sizeof info) != 0;
}

// Renames the open entry to `name` in the open folder `into`; fails when that name exists.
bool renameInto(HANDLE entry, HANDLE into, const std::wstring& name) {
    std::string buffer(sizeof(FILE_RENAME_INFORMATION) + name.size() * sizeof(wchar_t), '\0');
    auto* info = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = into;
    info->FileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
    std::copy(name.begin(), name.end(), info->FileName);
    IO_STATUS_BLOCK status{};
    return ::NtSetInformationFile(entry, &status, info, static_cast<ULONG>(buffer.size()),
                                  FileRenameInformation) >= 0;
}

// The names and attributes of an open folder's entries but "." and "..", in byte order of
// their (UTF-8) names; nothing when it cannot be read.
std::optional<std::vector<std::pair<std::string, DWORD>>> folderNames(HANDLE folder) {
    std::vector<std::pair<std::string, DWORD>> names;
    std::vector<unsigned char> buffer(64 * 1024);
    for (FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;;
         kind = FileIdBothDirectoryInfo) {
        if (!::GetFileInformationByHandleEx(folder, kind, buffer.data(),
                                            static_cast<DWORD>(buffer.size()))) {
            if (::GetLastError() == ERROR_NO_MORE_FILES) {
                break;
            }
            return std::nullopt;
        }
        for (std::size_t at = 0;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data() + at);
            const std::string name = windows::toUtf8(
                std::wstring_view(entry->FileName, entry->FileNameLength / sizeof(wchar_t)));
            if (name != "." && name != "..") {
                names.emplace_back(name, entry->FileAttributes);
            }
            if (entry->NextEntryOffset == 0) {
                break;
            }
            at += entry->NextEntryOffset;
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The walk from the root, one name at a time through the folder before it: what the tree's
// calls share.
struct ConfinedTree::Host {
    // The root, held by the tree; its handle stays the tree's.
    static std::optional<Folder> root(const ConfinedTree& tree) {
        Folder root{Handle(), {}};
        root.handle = reopened(handleOf(tree.rootFd_), lookAccess, shareAll, FILE_DIRECTORY_FILE);
        if (!root.handle) {
            return std::nullopt;
        }
        root.path = finalPath(root.handle.get());
        if (root.path.empty()) {
            return std::nullopt;
        }
        return root;
    }

    // The folder `path` names, every folder on the way held while the next is opened.
    static std::optional<Folder> folder(const ConfinedTree& tree, const Path& path,
                                        Kind* failure = nullptr) {
        std::optional<Folder> at = root(tree);
        Kind stopped = Kind::Unknown;
        for (std::size_t i = 0; at && i < path.size(); ++i) {
            Folder next;
            Opened opened =
                openEntry(*at, path[i], lookAccess, shareHeldFolder, FILE_OPEN, 0, &next.path);
            const Kind kind = opened ? kindOfHandle(opened.handle.get()) : opened.failure;
            if (kind != Kind::Folder) {
                stopped = kind == Kind::File || kind == Kind::Other ? Kind::Missing : kind;
                at.reset();
                break;
            }
            next.handle = std::move(opened.handle);
            at = std::move(next);
        }
        if (!at && failure != nullptr) {
            *failure = stopped;
        }
        return at;
    }

    // The entry the path names (the root itself for an empty path), opened for `access`.
    static Opened entry(const ConfinedTree& tree, const Path& path, ACCESS_MASK access, ULONG share,
                        ULONG options, std::wstring* where = nullptr) {
        if (path.empty()) {
            std::optional<Folder> top = root(tree);
            if (!top) {
                return failed(Kind::Unknown);
            }
            Opened opened;
            opened.handle = reopened(top->handle.get(), access, share, options);
            if (where != nullptr) {
                *where = top->path;
            }
            return opened ? std::move(opened) : failed(Kind::Unknown);
        }
        Kind failure = Kind::Unknown;
        const std::optional<Folder> parent = folder(tree, parentOf(path), &failure);
        if (!parent) {
            return failed(failure);
        }
        return openEntry(*parent, path.back(), access, share, FILE_OPEN, options, where);
    }

    // An open regular file, as a descriptor for File; -1 for anything else.
    static int regularFile(const ConfinedTree& tree, const Path& path, ACCESS_MASK access,
                           int flags) {
        Opened opened = entry(tree, path, lookAccess, shareAll, FILE_NON_DIRECTORY_FILE);
        if (!opened || kindOfHandle(opened.handle.get()) != Kind::File) {
            return -1;
        }
        return descriptorOf(
            reopened(opened.handle.get(), access | lookAccess, shareAll, FILE_NON_DIRECTORY_FILE),
            flags);
    }

    static Path parentOf(const Path& path) { return Path(path.begin(), path.end() - 1); }
};

std::optional<ConfinedTree> ConfinedTree::open(const std::string& root, Resolution) {
    // The root itself may be a link the user made: it is followed, as the folder chosen.
    Handle handle(::CreateFileW(windows::toWide(root).c_str(),
                                FILE_LIST_DIRECTORY | FILE_TRAVERSE | lookAccess, shareHeldFolder,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE) {
        handle.release();
        return std::nullopt;
    }
    if (kindOfHandle(handle.get()) != Kind::Folder) {
        return std::nullopt;
    }
    const int fd = descriptorOf(std::move(handle), _O_RDONLY);
    if (fd < 0) {
        return std::nullopt;
    }
    // Windows has no resolution of names beneath a folder: the walk is the only way.
    return ConfinedTree(fd, root, Resolution::CheckedWalk);
}

void ConfinedTree::closeRoot(int rootFd) {
    ::_close(rootFd);
}

// Windows matches names without regard to case itself; the spelling is the one Windows gives
// the entry found. A name that is not there (or leads nowhere) keeps the spelling given, and
// so does every name after it.
ConfinedTree::Path ConfinedTree::spelled(const Path& path) const {
    Path result;
    std::optional<Folder> at = Host::root(*this);
    for (const std::string& wanted : path) {
        std::wstring where;
        Opened opened =
            at ? openEntry(*at, wanted, lookAccess, shareAll, FILE_OPEN, 0, &where) : Opened();
        if (!opened) {
            result.push_back(wanted);
            at.reset();
            continue;
        }
        const std::size_t nameStart = entryOf(at->path, L"").size();
        result.push_back(windows::toUtf8(std::wstring_view(where).substr(nameStart)));
        if (kindOfHandle(opened.handle.get()) == Kind::Folder) {
            at = Folder{std::move(opened.handle), std::move(where)};
        } else {
            at.reset();
        }
    }
    return result;
}

ConfinedTree::Kind ConfinedTree::kindOf(const Path& path) const {
    const Opened opened = Host::entry(*this, path, lookAccess, shareAll, 0);
    return opened ? kindOfHandle(opened.handle.get()) : opened.failure;
}

std::optional<std::vector<ConfinedTree::Entry>> ConfinedTree::list(const Path& folder) const {
    std::wstring where;
    Opened opened = Host::entry(*this, folder, FILE_LIST_DIRECTORY | lookAccess, shareHeldFolder,
                                FILE_DIRECTORY_FILE, &where);
    if (!opened) {
        return std::nullopt;
    }
    const auto names = folderNames(opened.handle.get());
    if (!names) {
        return std::nullopt;
    }
    const Folder listed{std::move(opened.handle), std::move(where)};
    std::vector<Entry> entries;
    entries.reserve(names->size());
    for (const auto& [name, attributes] : *names) {
        // Each entry is opened as kindOf opens it, so that a listing never tells a kind the
        // name does not have.
        const Opened entry = openEntry(listed, name, lookAccess, shareAll, FILE_OPEN, 0);
        entries.push_back({name, entry ? kindOfHandle(entry.handle.get()) : entry.failure});
    }
    return entries;
}

File ConfinedTree::openForReading(const Path& file, FileMode mode) const {
    File opened;
    if (injectFault(FileCall::Open)) {
        return opened;
    }
    opened.fd_ = Host::regularFile(*this, file, GENERIC_READ, _O_RDONLY);
    opened.mode_ = mode;
    return opened;
}

// Every name of the tree is opened without following a reparse point, so a plain file is
// one the ordinary calls reach; a reparse point anywhere on the way counts as a link.
ConfinedTree::PlainFile ConfinedTree::openPlainFile(const Path& file, FileMode mode) const {
    using Refusal = PlainFile::Refusal;
    PlainFile plain;
    switch (kindOf(file)) {
        case Kind::File:
            break;
        case Kind::Missing:
            plain.refusal = Refusal::Missing;
            plain.error = ENOENT;
            return plain;
        case Kind::Refused:
            plain.refusal = Refusal::Link;
            return plain;
        case Kind::Folder:
        case Kind::Other:
            plain.refusal = Refusal::NotAFile;
            return plain;
        case Kind::Unknown:
            plain.error = EACCES;
            return plain;
    }
    plain.file = openForReading(file, mode);
    const std::optional<unsigned> bits = attributes(file);
    const FileSize size = plain.file.size();
    if (!plain.file || !bits || !size.yes()) {
        plain.file = File();
        plain.error = size.unknown() ? size.error() : EIO;
        return plain;
    }
    plain.refusal = Refusal::None;
    plain.readOnly = (*bits & attrReadOnly) != 0;
    plain.size = static_cast<std::uint64_t>(size.bytes());
    return plain;
}

bool ConfinedTree::setPlainReadOnly(const Path& file, bool readOnly) const {
    return setReadOnly(file, readOnly);
}

File ConfinedTree::openForOutput(const Path& file, bool append) const {
    File opened;
    if (injectFault(FileCall::Open)) {
        return opened;
    }
    opened.mode_ = FileMode::Binary;
    const ACCESS_MASK access = append ? FILE_APPEND_DATA : FILE_GENERIC_WRITE;
    Kind failure = Kind::Unknown;
    const std::optional<Folder> parent =
        file.empty() ? std::nullopt : Host::folder(*this, Host::parentOf(file), &failure);
    if (!parent) {
        return opened;
    }
    Opened existing =
        openEntry(*parent, file.back(), lookAccess, shareAll, FILE_OPEN, FILE_NON_DIRECTORY_FILE);
    Handle handle;
    if (existing) {
        if (kindOfHandle(existing.handle.get()) != Kind::File ||
            isReadOnlyHandle(existing.handle.get()) || hasOtherNames(existing.handle.get())) {
            return opened;
        }
        handle =
            reopened(existing.handle.get(), access | lookAccess, shareAll, FILE_NON_DIRECTORY_FILE);
        if (!handle || (!append && !emptied(handle.get()))) {
            return opened;
        }
    } else if (existing.failure == Kind::Missing) {
        // Created anew, exclusively: a name that appeared meanwhile is not written through.
        Opened created = openEntry(*parent, file.back(), access | lookAccess, shareAll, FILE_CREATE,
                                   FILE_NON_DIRECTORY_FILE);
        handle = std::move(created.handle);
    }
    LARGE_INTEGER end{};
    if (!handle || (append && !::GetFileSizeEx(handle.get(), &end))) {
        return opened;
    }
    // File writes at its own position: appended text starts at the end (where a handle for
    // appending only puts every write anyway).
    opened.rawPos_ = end.QuadPart;
    opened.fd_ = descriptorOf(std::move(handle), _O_WRONLY | (append ? _O_APPEND : 0));
    return opened;
}

std::unique_ptr<NewFileBatch> ConfinedTree::newFiles(const Path& folder) const {
    Opened opened = Host::entry(*this, folder, FILE_LIST_DIRECTORY | FILE_TRAVERSE | lookAccess,
                                shareHeldFolder, FILE_DIRECTORY_FILE);
    if (!opened) {
        return nullptr;
    }
    // The batch holds the folder's handle while it writes there.
    const auto held = reinterpret_cast<std::intptr_t>(opened.handle.release());
    return std::unique_ptr<NewFileBatch>(new NewFileBatch(held, hostPath(folder)));
}

bool ConfinedTree::removeFile(const Path& file) const {
    const Opened opened = Host::entry(*this, file, DELETE | lookAccess, shareAll, 0);
    if (!opened) {
        return false;
    }
    const Kind kind = kindOfHandle(opened.handle.get());
    if (kind == Kind::Folder || (kind == Kind::File && isReadOnlyHandle(opened.handle.get())) ||
        hasOtherNames(opened.handle.get())) {
        return false;
    }
    if (injectFault(FileCall::Remove)) {
        return false;
    }
    return setDisposition(opened.handle.get());
}

bool ConfinedTree::rename(const Path& from, const Path& to) const {
    if (from.empty() || to.empty() || !isEntryName(to.back())) {
        return false;
    }
    const Opened source = Host::entry(*this, from, DELETE | lookAccess, shareAll, 0);
    const std::optional<Folder> target = Host::folder(*this, Host::parentOf(to));
    if (!source || !target || hasOtherNames(source.handle.get()) || injectFault(FileCall::Rename)) {
        return false;
    }
    return renameInto(source.handle.get(), target->handle.get(), windows::toWide(to.back()));
}

bool ConfinedTree::makeFolder(const Path& folder) const {
    const std::optional<Folder> parent =
        folder.empty() ? std::nullopt : Host::folder(*this, Host::parentOf(folder));
    return parent && openEntry(*parent, folder.back(), FILE_LIST_DIRECTORY | lookAccess, shareAll,
                               FILE_CREATE, FILE_DIRECTORY_FILE);
}

bool ConfinedTree::removeFolder(const Path& folder) const {
    if (folder.empty()) {
        return false;
    }
    const Opened opened =
        Host::entry(*this, folder, DELETE | lookAccess, shareAll, FILE_DIRECTORY_FILE);
    return opened && kindOfHandle(opened.handle.get()) == Kind::Folder &&
           setDisposition(opened.handle.get());
}

std::optional<unsigned> ConfinedTree::attributes(const Path& path) const {
    const Opened opened = Host::entry(*this, path, lookAccess, shareAll, 0);
    if (!opened) {
        return std::nullopt;
    }
    const DWORD attributes = attributesOf(opened.handle.get()).FileAttributes;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    return static_cast<unsigned>(attributes) &
           (attrReadOnly | attrHidden | attrSystem | attrArchive);
}

bool ConfinedTree::setReadOnly(const Path& file, bool readOnly) const {
    const Opened opened = Host::entry(*this, file, FILE_WRITE_ATTRIBUTES | lookAccess, shareAll,
                                      FILE_NON_DIRECTORY_FILE);
    FILE_BASIC_INFO info{};
    if (!opened || kindOfHandle(opened.handle.get()) != Kind::File ||
        hasOtherNames(opened.handle.get()) ||
        !::GetFileInformationByHandleEx(opened.handle.get(), FileBasicInfo, &info, sizeof info) ||
        injectFault(FileCall::Attributes)) {
        return false;
    }
    DWORD attributes = info.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL);
    attributes = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                          : (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    FILE_BASIC_INFO change{};  // times of zero are left as they are
    change.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return ::SetFileInformationByHandle(opened.handle.get(), FileBasicInfo, &change,
                                        sizeof change) != 0;
}

bool ConfinedTree::syncFolder(const Path& folder) const {
    const Opened opened =
        Host::entry(*this, folder, FILE_LIST_DIRECTORY | lookAccess, shareAll, FILE_DIRECTORY_FILE);
    if (!opened || injectFault(FileCall::Sync)) {
        return false;
    }
    // Windows puts a folder's entries on disk with the renames that change them (the batch's
    // renames write through): there is no call of its own for a folder.
    return true;
}

std::string ConfinedTree::hostPath(const Path& path) const {
    std::string host = root_;
    for (const std::string& name : path) {
        host += host.ends_with('\\') || host.ends_with('/') ? "" : "\\";
        host += name;
    }
    return host;
}

}  // namespace platform
