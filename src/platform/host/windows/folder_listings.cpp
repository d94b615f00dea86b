#include "platform/folder_listings.h"

#include <windows.h>

#include <algorithm>

#include "platform/host/windows/host_calls.h"
#include "platform/text.h"

namespace platform::host {

namespace {

// What is left of the listings on a host that keeps none: the chosen upkeep, which changes
// nothing here, and the count of lookups.
struct Lookups {
    ListingUpkeep upkeep = ListingUpkeep::Watched;
    std::size_t reads = 0;
};

Lookups& lookups() {
    static Lookups kept;
    return kept;
}

// A name the host would read as a pattern or a path ("*", "?", the DOS wildcards "<", ">" and
// '"', a separator) or as a folder of its own ("." and "..") names no entry of a folder.
bool isEntryName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("*?<>\"\\/:") == std::string_view::npos;
}

std::wstring entryPattern(const std::string& folder, std::string_view name) {
    std::wstring pattern = windows::toWide(folder.empty() ? std::string(".") : folder);
    if (pattern.back() != L'\\' && pattern.back() != L'/' && pattern.back() != L':') {
        pattern += L'\\';
    }
    return pattern + windows::toWide(name);
}

}  // namespace

void setListingUpkeep(ListingUpkeep upkeep) {
    lookups().upkeep = upkeep;
}

ListingUpkeep listingUpkeep() {
    return lookups().upkeep;
}

std::optional<FolderKey> folderKey(const std::string& folder) {
    const HANDLE handle = windows::openForAttributes(folder);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    const std::optional<windows::HandleFacts> facts = windows::factsOf(handle);
    ::CloseHandle(handle);
    if (!facts || (facts->attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return std::nullopt;
    }
    return FolderKey{facts->volume, facts->index};
}

// The host finds the name without regard to case (and by its short 8.3 name too): only the
// entries whose own name equals it without regard to ASCII case are kept, as a listing gives.
std::vector<std::string> entriesIgnoringCase(const std::string& folder, std::string_view name) {
    if (!isEntryName(name)) {
        return {};
    }
    ++lookups().reads;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = ::FindFirstFileExW(entryPattern(folder, name).c_str(), FindExInfoBasic,
                                             &entry, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return {};
    }
    const std::string wanted = lowerCase(name);
    std::vector<std::string> names;
    do {
        std::string found = windows::toUtf8(entry.cFileName);
        if (found.size() == wanted.size() && lowerCase(found) == wanted) {
            names.push_back(std::move(found));
        }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::string> entriesIgnoringCase(const FolderKey&, const std::string& folder,
                                             std::string_view name) {
    return entriesIgnoringCase(folder, name);
}

// Nothing is kept, so nothing is to be brought up to date.
void noteEntryAdded(const std::string&) {}

void noteEntryRemoved(const std::string&) {}

void noteEntryAdded(const FolderKey&, std::string_view) {}

void noteOutsideChanges() {}

void forgetFolderListings() {
    lookups().reads = 0;
}

std::size_t folderReads() {
    return lookups().reads;
}

void countFolderRead() {
    ++lookups().reads;
}

}  // namespace platform::host
