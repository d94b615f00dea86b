#pragma once
// DOS wildcard names: "*" and "?" in the last component of a path text, matched without
// regard to case, name and extension apart ("*.bat", "go??.*", "*").
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// True when the text holds "*" or "?".
bool hasWildcards(std::string_view name);

// True when `name` matches `pattern`. The name part (before the last dot) and the extension
// are matched apart: "*" stands for the rest of its part (what follows it in that part is
// ignored, so "*_old.pcx" is "*.pcx"), "?" for one character or none at the end of its part. "*"
// alone, like "*.*", matches every name; a pattern without a dot matches names without an
// extension.
bool matchesWildcard(std::string_view pattern, std::string_view name);

// The name DOS gives `name` under a target pattern (copy a.txt *.bak, ren *.txt *.old): in
// each part "?" takes the character of the name at that place, "*" the rest of the name's
// part; other characters stand as written.
std::string nameUnderPattern(std::string_view pattern, std::string_view name);

}  // namespace dos
