#pragma once
// A folder of this program's own for the files one child program needs (DOSBox's
// configuration, its capture folder): made anew below the system's temporary folder, for this
// user alone, and removed with everything in it when it goes. No race batch file can name
// it: it lies outside every game folder.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class PrivateFolder {
public:
    // Makes korvant-<purpose>-XXXXXX below the temporary folder; nothing when it cannot.
    static std::optional<PrivateFolder> make(std::string_view purpose);
    ~PrivateFolder();
    PrivateFolder(PrivateFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    PrivateFolder& operator=(PrivateFolder&& other) = delete;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // The folder's host path, without a trailing separator. On Windows its short (8.3) form
    // when the long one has letters beyond plain ASCII and the short one has none.
    const std::string& path() const { return path_; }

private:
    explicit PrivateFolder(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

}  // namespace platform
