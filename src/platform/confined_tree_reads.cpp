// What the confined tree does alike on every host, through its host's own calls.
#include "platform/confined_tree.h"

#include <utility>

namespace platform {

// Takes over the descriptor: from here on this object closes it.
ConfinedTree::ConfinedTree(int rootFd, std::string root, Resolution resolution)
    : rootFd_(rootFd), root_(std::move(root)), resolution_(resolution) {}

ConfinedTree::~ConfinedTree() {
    if (rootFd_ >= 0) {
        closeRoot(rootFd_);
    }
}

// The source is left with -1, which its destructor skips, so the root is closed once.
ConfinedTree::ConfinedTree(ConfinedTree&& other) noexcept
    : rootFd_(std::exchange(other.rootFd_, -1)),
      root_(std::move(other.root_)),
      resolution_(other.resolution_) {}

ConfinedTree& ConfinedTree::operator=(ConfinedTree&& other) noexcept {
    // Without this test, assigning a tree to itself would close the root it goes on using.
    if (this != &other) {
        if (rootFd_ >= 0) {
            closeRoot(rootFd_);
        }
        rootFd_ = std::exchange(other.rootFd_, -1);
        root_ = std::move(other.root_);
        resolution_ = other.resolution_;
    }
    return *this;
}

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
    // The loop ends on 0 bytes for both the end of the file and a failure, so a partial text must
    // be ruled out here. An empty file gives an empty string, not nothing.
    if (opened.readFailed()) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
