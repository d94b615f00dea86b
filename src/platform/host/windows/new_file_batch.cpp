// The Windows host's part of NewFileBatch. Windows has no sync of a whole file system for a
// program without administrator rights: each file that replaces another is flushed by itself
// (FlushFileBuffers) as it is finished, and each rename waits for the disk itself
// (MOVEFILE_WRITE_THROUGH), so the folder needs no sync of its own.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/fault_seam.h"
#include "platform/host/host.h"
#include "platform/host/windows/host_calls.h"
#include "platform/new_file_batch.h"

namespace platform {

namespace {

HANDLE handleOf(std::intptr_t folder) {
    return reinterpret_cast<HANDLE>(folder);
}

bool isMissingError(unsigned long error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

// The folder is held without FILE_SHARE_DELETE while the batch lives: it cannot be renamed or
// replaced, so every name below it written by path reaches this folder.
void NewFileBatch::openFolder() {
    const std::wstring path = windows::toWide(folderHost_.empty() ? std::string(".") : folderHost_);
    const HANDLE folder =
        ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::optional<windows::HandleFacts> facts = windows::factsOf(folder);
    if (!facts || (facts->attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        ::CloseHandle(folder);
        return;
    }
    folder_ = reinterpret_cast<std::intptr_t>(folder);
}

void NewFileBatch::learnFolder() {
    if (folder_ != noFolder) {
        if (const std::optional<windows::HandleFacts> facts = windows::factsOf(handleOf(folder_))) {
            keyKnown_ = true;
            device_ = facts->volume;
            inode_ = facts->index;
        }
    }
    syncEach_ = true;
    temporarySuffix_ = "." + std::to_string(::GetCurrentProcessId()) + "-";
}

void NewFileBatch::closeFolder() {
    if (folder_ != noFolder) {
        ::CloseHandle(handleOf(folder_));
    }
    folder_ = noFolder;
}

// A read-only file is not replaced, whether the name itself or what a link of that name leads
// to carries the attribute; a link is replaced as a name, so its own hidden and system
// attributes are the ones the new file takes, as for NewFile.
int NewFileBatch::examineTarget(Entry& entry) {
    if (injectFault(FileCall::Stat)) {
        return EIO;
    }
    const std::string host = host::entryPath(folderHost_, entry.target);
    const DWORD own = ::GetFileAttributesW(windows::toWide(host).c_str());
    if (own == INVALID_FILE_ATTRIBUTES) {
        // A file that cannot be examined is never taken for one that is not there.
        const unsigned long error = ::GetLastError();
        return isMissingError(error) ? 0 : windows::errnoOf(error);
    }
    DWORD attributes = own;
    if ((own & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        const HANDLE target = windows::openForAttributes(host);
        if (target == INVALID_HANDLE_VALUE && !isMissingError(::GetLastError())) {
            return windows::lastErrno();
        }
        if (target != INVALID_HANDLE_VALUE) {
            const std::optional<windows::HandleFacts> facts = windows::factsOf(target);
            const int error = facts ? 0 : windows::lastErrno();
            ::CloseHandle(target);
            if (error != 0) {
                return error;
            }
            attributes |= facts->attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY);
        }
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return 0;  // not a file: the rename refuses it
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return EACCES;
    }
    entry.mode = own & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    entry.adoptMode = entry.mode != 0;
    return 0;
}

// CREATE_NEW fails on any entry of that name, a reparse point included, so nothing is ever
// opened through one.
int NewFileBatch::openTemporary(Entry& entry) {
    if (injectFault(FileCall::Open)) {
        return EIO;
    }
    const std::wstring path = windows::toWide(host::entryPath(folderHost_, entry.temporary));
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return windows::lastErrno();
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDWR | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
        ::DeleteFileW(path.c_str());
        return EMFILE;
    }
    entry.file.fd_ = fd;
    return 0;
}

// The replaced file's hidden and system attributes, with archive as every file newly written
// carries it. The file's rights are the folder's, inherited as the replaced file's were.
int NewFileBatch::adoptMode(Entry& entry) {
    if (injectFault(FileCall::Attributes)) {
        return EIO;
    }
    FILE_BASIC_INFO basic{};  // times of 0 are left as they are
    basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE | entry.mode;
    const HANDLE file = reinterpret_cast<HANDLE>(::_get_osfhandle(entry.file.fd_));
    if (!::SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic)) {
        return windows::lastErrno();
    }
    return 0;
}

void NewFileBatch::removeTemporary(const Entry& entry) {
    ::DeleteFileW(windows::toWide(host::entryPath(folderHost_, entry.temporary)).c_str());
}

// Never asked: learnFolder makes every file that replaces another flushed by itself.
int NewFileBatch::syncFileSystem() {
    return ENOTSUP;
}

int NewFileBatch::renameOverTarget(const Entry& entry) {
    if (injectFault(FileCall::Rename)) {
        return EIO;
    }
    const std::wstring from = windows::toWide(host::entryPath(folderHost_, entry.temporary));
    const std::wstring to = windows::toWide(host::entryPath(folderHost_, entry.target));
    if (!::MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return windows::lastErrno();
    }
    return 0;
}

// Each rename was on the disk before MoveFileExW returned.
int NewFileBatch::syncFolderEntries() {
    return 0;
}

}  // namespace platform
