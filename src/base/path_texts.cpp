/*
 * Works on path texts by scanning for separators and dots, without looking at any file.
 */
#include "base/path_texts.h"

namespace base {

// For "c:\games\indy.exe" this gives 9; "c:indy.exe" gives 0, since a colon is no separator.
std::size_t afterLastBackslash(std::string_view text) {
    const std::size_t last = text.find_last_of("\\/");
    return last == std::string_view::npos ? 0 : last + 1;
}

bool startsAtRootOrDrive(std::string_view path) {
    const bool hasDrive = path.size() >= 2 && path[1] == ':';
    return hasDrive || (!path.empty() && isSeparator(path.front()));
}

std::string withExtension(std::string_view path, std::string_view extension) {
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isSeparator(path[i])) {
            nameStart = i + 1;
        }
    }
    const std::size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder: "races.old/qual" with ".txt" becomes
    // "races.old/qual.txt", not "races.txt".
    const std::size_t stem = (dot == std::string_view::npos || dot < nameStart) ? path.size() : dot;
    return std::string(path.substr(0, stem)) + std::string(extension);
}

std::string joinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) {
        return std::string(name);
    }
    std::string path(folder);
    if (!isSeparator(path.back())) {
        path += '\\';
    }
    return path + std::string(name);
}

}  // namespace base
