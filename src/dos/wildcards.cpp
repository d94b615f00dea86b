/*
 * Matches file names against DOS patterns and builds new names from them. Both jobs first cut
 * pattern and name at the last dot with splitName, then treat the two parts separately, so a "*"
 * in the name never reaches into the extension. Matching lowers both texts first; building a name
 * keeps the case it is given.
 */
#include "dos/wildcards.h"

#include "platform/text.h"

namespace dos {

namespace {

struct NameParts {
    std::string_view name;
    std::string_view extension;
    bool hasDot = false;
};

NameParts splitName(std::string_view text) {
    const std::size_t dot = text.rfind('.');
    // A dot in first place starts no extension: ".bat" is all name, while "a.b.txt" splits into
    // "a.b" and "txt".
    if (dot == std::string_view::npos || dot == 0) {
        return {text, {}, false};
    }
    return {text.substr(0, dot), text.substr(dot + 1), true};
}

// Both texts in lower case.
bool matchesPart(std::string_view pattern, std::string_view text) {
    // Each call uses up one pattern character, so the recursion goes no deeper than the pattern is
    // long.
    if (pattern.empty()) {
        return text.empty();
    }
    const char first = pattern.front();
    if (first == '*') {
        return true;  // as in DOS, "*" fills the rest of its part: what follows it is ignored
    }
    if (text.empty()) {
        // "?" matches nothing at the end of a part.
        return first == '?' && matchesPart(pattern.substr(1), text);
    }
    if (first != '?' && first != text.front()) {
        return false;
    }
    return matchesPart(pattern.substr(1), text.substr(1));
}

std::string partUnderPattern(std::string_view pattern, std::string_view part) {
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '*') {
            // The rest is taken from the star's own position: "a*" over "xyz" gives "a" and then
            // "yz".
            if (i < part.size()) {
                result += part.substr(i);
            }
            break;
        }
        if (pattern[i] == '?') {
            if (i < part.size()) {
                result += part[i];
            }
            continue;
        }
        result += pattern[i];
    }
    return result;
}

}  // namespace

bool hasWildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

bool matchesWildcard(std::string_view pattern, std::string_view name) {
    // "*" needs this case: split, it has an empty extension and would miss "go.bat".
    if (pattern == "*" || pattern == "*.*") {
        return true;
    }
    // The lowered copies need names of their own because NameParts only holds views into them.
    const std::string lowerPattern = platform::lowerCase(pattern);
    const std::string lowerName = platform::lowerCase(name);
    const NameParts wanted = splitName(lowerPattern);
    const NameParts given = splitName(lowerName);
    return matchesPart(wanted.name, given.name) && matchesPart(wanted.extension, given.extension);
}

std::string nameUnderPattern(std::string_view pattern, std::string_view name) {
    const NameParts target = splitName(pattern);
    const NameParts given = splitName(name);
    std::string result = partUnderPattern(target.name, given.name);
    const std::string extension = partUnderPattern(target.extension, given.extension);
    // No extension means no dot: "*.bak" over "a.txt" gives "a.bak", but "b" gives plain "b".
    if (!extension.empty()) {
        result += '.' + extension;
    }
    return result;
}

}  // namespace dos
