#include "platform/paths.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/folder_listings.h"
#include "platform/host/host.h"
#include "platform/text.h"

namespace platform {

namespace host {

bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string entryPath(const std::string& folder, std::string_view name) {
    std::string path = folder.empty() ? std::string(".") : folder;
    if (path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

std::optional<std::string> findEntry(const std::string& folder, std::string_view name,
                                     bool (*accept)(const std::string& path)) {
    if (accept(entryPath(folder, name))) {
        return std::string(name);
    }
    for (const std::string& entryName : entriesIgnoringCase(folder, name)) {
        if (accept(entryPath(folder, entryName))) {
            return entryName;
        }
    }
    return std::nullopt;
}

}  // namespace host

namespace {

// True when something of that host path exists, or when the host could not tell: a lookup
// that met an error of the disk keeps the spelling given, so that the question asked of the
// path afterwards meets the error itself and reports it, instead of the path turning into one
// that is missing.
bool mayExist(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// "c:" has no meaning on POSIX; the rest of the text is the path.
std::string_view withoutDrive(std::string_view dosPath) {
    const bool hasDrive =
        dosPath.size() >= 2 && dosPath[1] == ':' &&
        ((dosPath[0] >= 'a' && dosPath[0] <= 'z') || (dosPath[0] >= 'A' && dosPath[0] <= 'Z'));
    return hasDrive ? dosPath.substr(2) : dosPath;
}

void appendComponent(std::string& path, std::string_view component) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += component;
}

}  // namespace

std::string hostPath(std::string_view dosPath) {
    const std::string_view rest = withoutDrive(dosPath);
    std::string result = (!rest.empty() && isSeparator(rest.front())) ? "/" : "";
    // Once a component matches nothing, nothing below it can exist either.
    bool searching = true;
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = start;
        while (end < rest.size() && !isSeparator(rest[end])) {
            ++end;
        }
        const std::string_view component = rest.substr(start, end - start);
        start = end + 1;
        if (component.empty()) {
            continue;
        }
        if (component == "." || component == ".." || !searching) {
            appendComponent(result, component);
            continue;
        }
        const auto found = host::findEntry(result, component, mayExist);
        searching = found.has_value();
        appendComponent(result, found ? std::string_view(*found) : component);
    }
    if (!rest.empty() && isSeparator(rest.back()) && !result.empty() && result.back() != '/') {
        result += '/';
    }
    if (result.empty() && !dosPath.empty()) {
        result.assign(1, '.');  // a drive alone: its current folder
    }
    return result;
}

OwnChangesOnly::OwnChangesOnly() {
    host::setListingUpkeep(host::ListingUpkeep::OwnChanges);
}

OwnChangesOnly::~OwnChangesOnly() {
    host::setListingUpkeep(host::ListingUpkeep::Watched);
}

}  // namespace platform
