#pragma once
// Path texts in DOS form ("c:\indycar\cars\wvydh78\", "races\07\07qual.txt") taken apart and put
// together as texts, asking nothing of the host. Both "\" and "/" separate components.
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// True for "\" and "/".
constexpr bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// The position just after the last separator of a text; 0 for a text without one.
std::size_t afterLastBackslash(std::string_view text);

// True for a path text from the root or one that names a drive ("\games", "c:indy.exe"):
// it does not depend on the current folder.
bool startsAtRootOrDrive(std::string_view path);

// The path text with the extension of its last component (from its last dot) replaced by
// `extension` (given with its dot); a name without a dot gets it appended.
std::string withExtension(std::string_view path, std::string_view extension);

// A file of a folder: the folder text, one "\" unless it already ends in a separator, then
// the name. An empty folder gives the name alone.
std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace base
