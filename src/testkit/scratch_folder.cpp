#include "testkit/scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

constexpr auto writeBits =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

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

ScratchFolder::ScratchFolder(std::string_view purpose) {
    std::string pattern =
        (fs::temp_directory_path() / ("korvant-" + std::string(purpose) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch folder from " + pattern);
    }
    path_ = fs::canonical(pattern);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (previous_) {
        fs::current_path(*previous_, ec);
    }
    allowRemoving(path_);
    fs::remove_all(path_, ec);
}

void ScratchFolder::makeCurrent() {
    if (!previous_) {
        previous_ = fs::current_path();
    }
    fs::current_path(path_);
}

void ScratchFolder::empty() {
    allowRemoving(path_);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path_, ec)) {
        std::error_code entryError;
        fs::remove_all(entry.path(), entryError);
    }
}

void writeFile(const fs::path& file, std::string_view bytes) {
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path());
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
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
    if (readOnly) {
        fs::permissions(file, writeBits, fs::perm_options::remove);
    } else {
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    }
}

bool isReadOnly(const fs::path& file) {
    return (fs::status(file).permissions() & writeBits) == fs::perms::none;
}

}  // namespace testing_support
