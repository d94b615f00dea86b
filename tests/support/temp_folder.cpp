/*
 * Gives a test a folder of its own as the current folder, with helpers to fill and inspect it.
 * Relative paths passed to the helpers resolve there while a TempFolder lives. The current folder
 * belongs to the whole process, so nested TempFolders must end in reverse order of creation.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace testing_support {

TempFolder::TempFolder() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "korvant-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern must be writable and afterwards holds
    // the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    // Resolves symbolic links, so that path_ agrees with what the system reports as the current
    // folder.
    path_ = fs::canonical(pattern);
    fs::current_path(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Leaves the folder before it is deleted. The error codes here keep these calls from throwing
    // filesystem errors out of the destructor.
    fs::current_path(previous_, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Entries can be removed only from a folder its owner may write to. A subfolder gets its
        // rights before the iterator steps into it; an error ends the walk, and remove_all is
        // still tried.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

void writeFile(const fs::path& file, std::string_view bytes) {
    // A bare file name has an empty parent path, which is no folder to create.
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path());
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void writeScript(const fs::path& file, std::string_view body) {
    writeFile(file, "#!/bin/sh\n" + std::string(body));
    fs::permissions(file, fs::perms(0755));
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void makeReadOnly(const fs::path& file, bool readOnly) {
    constexpr auto writeBits =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (readOnly) {
        fs::permissions(file, writeBits, fs::perm_options::remove);
    } else {
        // Not an exact inverse of the removal: mode 0666 made read-only is 0444, and then comes
        // back as 0644.
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    }
}

bool isReadOnly(const fs::path& file) {
    constexpr auto writeBits =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (fs::status(file).permissions() & writeBits) == fs::perms::none;
}

}  // namespace testing_support
