#include "platform/private_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform {

// mkdtemp makes the folder with mode 0700: for this user alone.
std::optional<PrivateFolder> PrivateFolder::make(std::string_view purpose) {
    const char* temporary = std::getenv("TMPDIR");
    std::string folder = temporary != nullptr && *temporary == '/' ? temporary : "/tmp";
    folder += "/korvant-" + std::string(purpose) + "-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        return std::nullopt;
    }
    return PrivateFolder(std::move(folder));
}

// remove_all removes a link as a name and never follows it.
PrivateFolder::~PrivateFolder() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

}  // namespace platform
