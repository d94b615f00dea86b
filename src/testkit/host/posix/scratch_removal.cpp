#include "testkit/scratch_removal.h"

#include <system_error>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

// Gives the owner every right on the folder and on everything below it that is not a link,
// so that nothing an input made read-only stops the clean-up; links are never followed.
void allowRemoving(const fs::path& folder) {
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        if (!it->is_symlink(entryError)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, entryError);
        }
    }
}

}  // namespace

// On POSIX a symbolic link is the only way out of a folder, and remove_all removes it as a
// name.
void removeEntries(const fs::path& folder) {
    allowRemoving(folder);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::error_code entryError;
        fs::remove_all(entry.path(), entryError);
    }
}

void removeTree(const fs::path& folder) {
    allowRemoving(folder);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace testing_support
