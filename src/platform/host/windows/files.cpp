// The Windows host's calls for files: File's own (see file_io.cpp for what both hosts share)
// and those of host/host.h under the DOS file rules (file_rules.cpp). A File
// holds a C runtime descriptor of a HANDLE from CreateFileW, opened in binary mode: the text
// translation is File's own. Every opener shares reading, writing and deleting, as DOS files
// are shared. A reparse point (a symbolic link or junction a season pack could plant) is
// never written through: a file opened for writing is opened as itself and refused when it
// is one, and a whole file replaces the name.
#include "platform/files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/fault_seam.h"
#include "platform/host/host.h"
#include "platform/host/windows/host_calls.h"
#include "platform/paths.h"

namespace platform {

namespace {

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD dosBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                          FILE_ATTRIBUTE_ARCHIVE;
constexpr std::size_t hostCallLimit = std::size_t{1} << 30;  // bytes per read or write call

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

OVERLAPPED positionAt(std::int64_t at) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(at) & 0xffffffffu);
    position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(at) >> 32);
    return position;
}

// Keeps a handle's own file pointer where it was across a read or write at a position. On a
// handle for synchronous calls Windows moves the pointer past the bytes; POSIX pread and pwrite
// leave the descriptor's offset alone, and a child given the descriptor as its standard input
// or output reads and writes at that offset, so it must not follow File's own position.
class PointerKept {
public:
    explicit PointerKept(HANDLE file) : file_(file) {
        known_ = ::SetFilePointerEx(file_, LARGE_INTEGER{}, &pointer_, FILE_CURRENT) != 0;
    }
    ~PointerKept() {
        if (known_) {
            ::SetFilePointerEx(file_, pointer_, nullptr, FILE_BEGIN);
        }
    }
    PointerKept(const PointerKept&) = delete;
    PointerKept& operator=(const PointerKept&) = delete;

private:
    HANDLE file_;
    LARGE_INTEGER pointer_{};
    bool known_ = false;
};

std::int64_t sizeOf(DWORD high, DWORD low) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

// The attributes of a name itself (a reparse point not followed); INVALID_FILE_ATTRIBUTES
// when there is nothing of that name.
DWORD ownAttributes(const std::string& host) {
    return ::GetFileAttributesW(windows::toWide(host).c_str());
}

bool hasAttribute(DWORD attributes, DWORD bit) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & bit) != 0;
}

// What a name leads to, links followed as a POSIX stat follows them.
struct HostFacts {
    DWORD attributes = 0;
    std::int64_t size = 0;
};

// The entry a reparse point leads to: 0, or the errno value.
int followedEntry(const std::string& host, HostFacts& entry) {
    const HANDLE file = windows::openForAttributes(host);
    if (file == INVALID_HANDLE_VALUE) {
        return windows::lastErrno();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool told = ::GetFileInformationByHandle(file, &info) != 0;
    const int error = told ? 0 : windows::lastErrno();
    ::CloseHandle(file);
    if (told) {
        entry = {info.dwFileAttributes, sizeOf(info.nFileSizeHigh, info.nFileSizeLow)};
    }
    return error;
}

// The errno value of the last failed call about a name. A name that Windows cannot hold (one
// with "|" or "?" in it, say) names no file there: it is missing, as DOS and POSIX answer.
int nameErrno() {
    const DWORD error = ::GetLastError();
    return error == ERROR_INVALID_NAME ? ENOENT : windows::errnoOf(error);
}

// The entry of a host path: 0, or the errno value.
int statError(const std::string& host, HostFacts& entry) {
    const std::wstring wide = windows::toWide(host);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
        return nameErrno();
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return followedEntry(host, entry);
    }
    entry = {data.dwFileAttributes, sizeOf(data.nFileSizeHigh, data.nFileSizeLow)};
    return 0;
}

DWORD accessOf(host::OpenWay way) {
    return (way.read ? GENERIC_READ : 0) | (way.write ? GENERIC_WRITE : 0);
}

int runtimeFlagsOf(host::OpenWay way) {
    return (way.read && way.write ? _O_RDWR : way.write ? _O_WRONLY : _O_RDONLY) | _O_BINARY;
}

// The reason an open of `host` failed: a folder is told as one (Windows refuses to open it
// as a file with "access denied"), and a file looked for under a name Windows cannot hold is
// missing.
int openError(const std::string& host, host::OpenWay way) {
    const int error = way.create ? windows::lastErrno() : nameErrno();
    if (error == EACCES && hasAttribute(ownAttributes(host), FILE_ATTRIBUTE_DIRECTORY)) {
        return EISDIR;
    }
    return error;
}

// Why an opened handle cannot be used as asked: 0 when it can. Only a file on a disk is
// one: a device name ("con", "nul") and a reparse point opened as itself are refused.
int unusableError(HANDLE file, host::OpenWay way, bool created) {
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        return EINVAL;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (injectFault(FileCall::Fstat)) {
        return EIO;
    }
    if (!::GetFileInformationByHandle(file, &info)) {
        return windows::lastErrno();
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return EISDIR;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return EACCES;
    }
    // Windows refuses to open a read-only file for writing; a host that keeps the attribute
    // in permission bits (wine, run by root) may not, so the attribute is checked here too.
    if (!created && way.write && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return EACCES;
    }
    if (!created && way.create) {
        const LARGE_INTEGER start{};
        if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(file)) {
            return windows::lastErrno();
        }
    }
    return 0;
}

// A C runtime descriptor for an open handle, which it then owns; -1 (the handle closed) when
// none can be made.
int descriptorOf(HANDLE file, int flags, int& error) {
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), flags);
    if (fd < 0) {
        ::CloseHandle(file);
        error = EMFILE;
    }
    return fd;
}

// The folder part of a host path and its last component; the folder is empty for a bare
// name, and keeps its separator where it is a root ("\", "c:\").
std::pair<std::string, std::string> splitHostPath(const std::string& host) {
    const std::size_t slash = host.find_last_of("\\/");
    if (slash == std::string::npos) {
        const bool drive = host.size() >= 2 && host[1] == ':';
        return drive ? std::pair{host.substr(0, 2), host.substr(2)}
                     : std::pair{std::string(), host};
    }
    const std::string folder = host.substr(0, slash);
    const bool root = folder.empty() || folder.back() == ':';
    return {root ? host.substr(0, slash + 1) : folder, host.substr(slash + 1)};
}

// Removes a name; a read-only file loses its attribute first (Windows refuses to delete it).
bool removeName(const std::string& host) {
    const std::wstring wide = windows::toWide(host);
    if (::DeleteFileW(wide.c_str())) {
        return true;
    }
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    return hasAttribute(attributes, FILE_ATTRIBUTE_READONLY) &&
           ::SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) &&
           ::DeleteFileW(wide.c_str());
}

bool moveName(const std::string& from, const std::string& to, DWORD flags) {
    return ::MoveFileExW(windows::toWide(from).c_str(), windows::toWide(to).c_str(), flags) != 0;
}

// True when the open file is the entry `hostPath` names in that name's folder: no link (a
// symbolic link, a junction, or under Wine the host's own link) led elsewhere.
bool isEntryOfItsFolder(HANDLE file, const std::string& hostPath) {
    const std::size_t cut = hostPath.find_last_of("\\/:");
    const std::string folder = cut == std::string::npos ? std::string(".")
                               : hostPath[cut] == ':'   ? hostPath.substr(0, cut + 1) + "."
                                                        : hostPath.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? hostPath : hostPath.substr(cut + 1);
    const HANDLE parent = windows::openForAttributes(folder);
    if (parent == INVALID_HANDLE_VALUE) {
        return false;
    }
    const std::wstring folderPath = windows::finalPath(parent);
    ::CloseHandle(parent);
    const std::wstring actual = windows::finalPath(file);
    return !folderPath.empty() && !actual.empty() &&
           windows::sameIgnoringCase(actual, windows::entryOf(folderPath, windows::toWide(name)));
}

}  // namespace

File File::openUnlinked(std::string_view path, OpenKind kind, FileMode mode) {
    File file = open(path, kind, mode);
    if (!file) {
        return file;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    int refusal = 0;
    if (!::GetFileInformationByHandle(handleOf(file.fd_), &info)) {
        refusal = windows::lastErrno();
    } else if (!isEntryOfItsFolder(handleOf(file.fd_), hostPath(path))) {
        refusal = ELOOP;
    } else if (info.nNumberOfLinks > 1) {
        refusal = EMLINK;
    }
    if (refusal != 0) {
        file.close();
        file.error_ = refusal;
    }
    return file;
}

// Windows has no copy between two open handles: the copy goes through the buffer.
bool File::copyInHost(File& /*target*/, std::uint64_t /*length*/, CopyResult& /*result*/) {
    return false;
}

// FlushFileBuffers; false with the reason in error_.
bool File::syncHost() {
    if (!::FlushFileBuffers(handleOf(fd_))) {
        error_ = windows::lastErrno();
        return false;
    }
    return true;
}

bool File::closeHost() {
    return ::_close(fd_) == 0;
}

// One host read at a position; 0 at the end, -1 (and readFailed_) on a failure.
long File::readAtHost(char* out, std::size_t n, std::int64_t at) {
    OVERLAPPED position = positionAt(at);
    DWORD got = 0;
    const auto want = static_cast<DWORD>(std::min(n, hostCallLimit));
    const HANDLE file = handleOf(fd_);
    const PointerKept kept(file);
    if (!::ReadFile(file, out, want, &got, &position)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        readFailed_ = true;
        error_ = windows::lastErrno();
        return -1;
    }
    return static_cast<long>(got);
}

// One host write at a position: the bytes written (0 when none could be), or -1 with the
// reason in error_.
long File::writeHost(const char* data, std::size_t n, std::int64_t at) {
    OVERLAPPED position = positionAt(at);
    DWORD written = 0;
    const auto want = static_cast<DWORD>(std::min(n, hostCallLimit));
    const HANDLE file = handleOf(fd_);
    const PointerKept kept(file);
    if (!::WriteFile(file, data, want, &written, &position)) {
        error_ = windows::lastErrno();
        return -1;
    }
    return static_cast<long>(written);
}

}  // namespace platform

namespace platform::host {

// A read follows links; anything that writes opens the name itself.
int openFile(const std::string& path, OpenWay way, int& error) {
    // A device name is refused by its name: what the host makes of "nul" in a folder (a
    // device, a file) is never asked.
    if (windows::isDeviceName(path.substr(path.find_last_of("\\/") + 1))) {
        error = EINVAL;
        return -1;
    }
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (way.write ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const HANDLE file =
        ::CreateFileW(windows::toWide(path).c_str(), accessOf(way), shareAll, nullptr,
                      way.create ? OPEN_ALWAYS : OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = openError(path, way);
        return -1;
    }
    const bool created = way.create && ::GetLastError() != ERROR_ALREADY_EXISTS;
    error = unusableError(file, way, created);
    if (error != 0) {
        ::CloseHandle(file);
        return -1;
    }
    return descriptorOf(file, runtimeFlagsOf(way), error);
}

// A file of the user's temporary folder, deleted when closed.
int openAnonymous(int& error) {
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) {
        return -1;
    }
    const std::string prefix =
        windows::toUtf8(folder) + "korvant-" + std::to_string(::GetCurrentProcessId()) + "-";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = windows::toWide(prefix + std::to_string(attempt) + ".tmp");
        const HANDLE handle =
            ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, shareAll, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            return descriptorOf(handle, _O_RDWR | _O_BINARY, error);
        }
        if (windows::lastErrno() != EEXIST) {
            break;
        }
    }
    return -1;
}

int sizeOfOpen(int fd, std::int64_t& size) {
    LARGE_INTEGER bytes{};
    if (!::GetFileSizeEx(handleOf(fd), &bytes)) {
        return windows::lastErrno();
    }
    size = bytes.QuadPart;
    return 0;
}

namespace {

Entry entryFrom(DWORD attributes, std::int64_t size) {
    Entry entry;
    entry.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.regular = !entry.folder;
    entry.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    entry.size = size;
    entry.dosAttributes = attributes & dosBits;
    entry.hostBits = attributes;
    return entry;
}

}  // namespace

int entryOf(const std::string& path, Entry& entry) {
    HostFacts found;
    if (const int error = statError(path, found); error != 0) {
        return error;
    }
    entry = entryFrom(found.attributes, found.size);
    return 0;
}

int ownEntryOf(const std::string& path, Entry& entry) {
    const DWORD attributes = ownAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return nameErrno();
    }
    entry = entryFrom(attributes, 0);
    return 0;
}

// The folder bit and the host's own bits stay; SetFileAttributesW ignores those it cannot set.
int setDosAttributes(const std::string& path, const Entry& current, unsigned attributes) {
    DWORD bits = (current.hostBits & ~dosBits) | (attributes & dosBits);
    bits &= ~FILE_ATTRIBUTE_DIRECTORY;
    if (!::SetFileAttributesW(windows::toWide(path).c_str(),
                              bits == 0 ? FILE_ATTRIBUTE_NORMAL : bits)) {
        return windows::lastErrno();
    }
    return 0;
}

int unlinkName(const std::string& path) {
    return ::DeleteFileW(windows::toWide(path).c_str()) ? 0 : windows::lastErrno();
}

bool removeOwnName(const std::string& path) {
    return removeName(path);
}

// Without MOVEFILE_REPLACE_EXISTING an existing target is refused in the same step.
int renameNoReplace(const std::string& from, const std::string& to) {
    return moveName(from, to, 0) ? 0 : windows::lastErrno();
}

// MOVEFILE_WRITE_THROUGH has the rename on disk when MoveFileExW returns.
int renameReplacing(const std::string& from, const std::string& to, bool writeThrough) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (writeThrough ? MOVEFILE_WRITE_THROUGH : 0);
    return moveName(from, to, flags) ? 0 : windows::lastErrno();
}

int hardLink(const std::string& existing, const std::string& second) {
    return ::CreateHardLinkW(windows::toWide(second).c_str(), windows::toWide(existing).c_str(),
                             nullptr)
               ? 0
               : windows::lastErrno();
}

// Windows gives no sync of a folder's entries: its renames are written through.
int syncFolder(const std::string& /*folder*/) {
    return 0;
}

// The rename's write-through has put the folder's entry on disk already.
int syncFolderOf(const std::string& /*path*/) {
    return 0;
}

// A second name of a file held open without sharing its removal could not be removed again
// while that program holds it: asked by opening the name for its removal.
int replaceableError(const std::string& path) {
    const HANDLE file =
        ::CreateFileW(windows::toWide(path).c_str(), DELETE, shareAll, nullptr, OPEN_EXISTING,
                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return windows::lastErrno();
    }
    ::CloseHandle(file);
    return 0;
}

// MoveFileExW refuses to replace a read-only file.
bool liftReadOnly(const std::string& path, const Entry& own) {
    return ::SetFileAttributesW(windows::toWide(path).c_str(),
                                own.hostBits & ~FILE_ATTRIBUTE_READONLY) != 0;
}

void restoreAttributes(const std::string& path, const Entry& own) {
    ::SetFileAttributesW(windows::toWide(path).c_str(), own.hostBits);
}

std::string besideName(const std::string& path, unsigned attempt, const char* suffix) {
    const auto [folder, name] = splitHostPath(path);
    return entryPath(folder, "." + name + "." + std::to_string(::GetCurrentProcessId()) + "-" +
                                 std::to_string(attempt) + suffix);
}

// CREATE_NEW never opens an existing file and never follows a link.
int createExclusive(const std::string& path, int& error) {
    const HANDLE file =
        ::CreateFileW(windows::toWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, shareAll,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = windows::lastErrno();
        return -1;
    }
    error = 0;
    return descriptorOf(file, _O_RDWR | _O_BINARY, error);
}

// The replaced name's hidden and system attributes, read-only as asked, archive as every file
// newly written.
int adoptAttributes(int /*fd*/, const std::string& path, const Entry* own,
                    const Entry* /*followed*/, bool readOnly) {
    DWORD bits = FILE_ATTRIBUTE_ARCHIVE;
    if (own != nullptr) {
        bits |= own->hostBits & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    }
    if (readOnly) {
        bits |= FILE_ATTRIBUTE_READONLY;
    }
    if (!::SetFileAttributesW(windows::toWide(path).c_str(), bits)) {
        return windows::lastErrno();
    }
    return 0;
}

}  // namespace platform::host
