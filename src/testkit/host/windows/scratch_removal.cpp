// On Windows the standard library's remove_all takes a junction or a symbolic link to a
// folder for the folder and empties what it points to: the clean-up walks the folder itself
// and removes each reparse point as a name.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "testkit/scratch_removal.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

void removeEntry(const fs::path& path, DWORD attributes) {
    const std::wstring name = path.wstring();
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // The link itself: a folder link goes as an empty folder does, a file link as a file.
        if (folder) {
            ::RemoveDirectoryW(name.c_str());
        } else {
            ::DeleteFileW(name.c_str());
        }
        return;
    }
    ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (folder) {
        removeEntries(path);
        ::RemoveDirectoryW(name.c_str());
    } else {
        ::DeleteFileW(name.c_str());
    }
}

}  // namespace

void removeEntries(const fs::path& folder) {
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileExW((folder / L"*").wstring().c_str(), FindExInfoBasic,
                                             &entry, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    // Read whole before anything is removed, so that the search never meets its own changes.
    std::vector<std::pair<std::wstring, DWORD>> entries;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") {
            entries.emplace_back(name, entry.dwFileAttributes);
        }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    for (const auto& [name, attributes] : entries) {
        removeEntry(folder / name, attributes);
    }
}

void removeTree(const fs::path& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.wstring().c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        removeEntry(folder, attributes);
    }
}

}  // namespace testing_support
