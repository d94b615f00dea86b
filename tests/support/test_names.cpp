/*
 * Turns free text into test names of letters, digits and underscores, and gives a resolution the
 * word that GoogleTest prints for it.
 */
#include "support/test_names.h"

#include <cctype>

namespace testing_support {

std::string testName(std::string_view text) {
    constexpr std::size_t longest = 60;
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    std::string name;
    // Remembers a run of dropped characters until the next kept one or the end, so "(a, b)"
    // becomes "_a_b_".
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            gap = true;
            continue;
        }
        // A pending '_' is counted together with its character, so a cut here never leaves the
        // underscore alone at the end.
        if (name.size() + (gap ? 2 : 1) > longest) {
            return name;
        }
        if (gap) {
            name += '_';
        }
        gap = false;
        name += c;
    }
    if (gap) {
        name += '_';
    }
    return name == "_" || name.empty() ? std::string("Empty") : name;
}

std::string resolutionName(platform::ConfinedTree::Resolution resolution) {
    return resolution == platform::ConfinedTree::Resolution::Kernel ? "Kernel" : "CheckedWalk";
}

}  // namespace testing_support

namespace platform {

void PrintTo(ConfinedTree::Resolution resolution, std::ostream* out) {
    *out << testing_support::resolutionName(resolution);
}

}  // namespace platform
