// What the confined tree does alike on every host, through its host's own calls.
#include "platform/confined_tree.h"

namespace platform {

std::optional<std::string> ConfinedTree::readWholeFile(const Path& file) const {
    File opened = openForReading(file, FileMode::Binary);
    if (!opened) {
        return std::nullopt;
    }
    std::string bytes;
    char block[16384];
    for (std::size_t got = 0; (got = opened.read(block, sizeof block)) > 0;) {
        bytes.append(block, got);
    }
    if (opened.readFailed()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
