/*
 * Asks the filesystem whether two paths lead to the same folder instead of comparing their
 * spelling, and reports the answer as a GoogleTest assertion result.
 */
#include "support/same_folder.h"

#include <system_error>

namespace testing_support {

testing::AssertionResult isSameFolder(const std::string& named,
                                      const std::filesystem::path& folder) {
    // Going through char8_t makes the path read the bytes as UTF-8 rather than in the host's
    // narrow encoding.
    const std::filesystem::path path(
        std::u8string(reinterpret_cast<const char8_t*>(named.data()), named.size()));
    // With an error code, a path that does not exist becomes a failed assertion with its reason,
    // not an exception.
    std::error_code ec;
    if (std::filesystem::equivalent(path, folder, ec)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "\"" << named << "\" is not the folder " << folder
                                       << (ec ? " (" + ec.message() + ")" : std::string());
}

}  // namespace testing_support
