/*
 * Gives a test a folder of its own under the system's temporary folder and small helpers to fill
 * and inspect files. The constructor makes the folder, makeCurrent() may step into it, and the
 * destructor steps back out and removes the tree. The file helpers are independent of the class
 * and take any path.
 */
#include "testkit/scratch_folder.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#include "testkit/scratch_removal.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

constexpr auto writeBits =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// Six letters or digits, as mkstemp would give, from a source that differs between runs.
std::string randomTag(std::mt19937_64& random) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        // The array's size counts its closing null: 37 - 1 = 36, so the index runs from 0 to 35.
        tag += letters[random() % (sizeof letters - 1)];
    }
    return tag;
}

// A folder made anew (never one that was there), for the owner alone.
fs::path makeFreshFolder(const std::string& stem) {
    std::random_device seed;
    std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / (stem + randomTag(random));
        std::error_code ec;
        // False for a name already taken as well as for an error; either way the next tag is
        // tried.
        if (fs::create_directory(candidate, ec)) {
            fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, ec);
            return candidate;
        }
    }
    throw std::runtime_error("cannot create a scratch folder " + stem + "XXXXXX in " +
                             fs::temp_directory_path().string());
}

}  // namespace

ScratchFolder::ScratchFolder(std::string_view purpose)
    : path_(fs::canonical(makeFreshFolder("korvant-" + std::string(purpose) + "-"))) {}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // Leaves the folder before removing it, as Windows does not remove a process's current folder.
    if (previous_) {
        fs::current_path(*previous_, ec);
    }
    removeTree(path_);
}

void ScratchFolder::makeCurrent() {
    // Only the first call records the folder to return to; a second would otherwise record the
    // scratch folder itself.
    if (!previous_) {
        previous_ = fs::current_path();
    }
    fs::current_path(path_);
}

void ScratchFolder::empty() {
    removeEntries(path_);
}

void writeFile(const fs::path& file, std::string_view bytes) {
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path());
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also sees a write that fails only then.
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
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void makeReadOnly(const fs::path& file, bool readOnly) {
    if (readOnly) {
        fs::permissions(file, writeBits, fs::perm_options::remove);
    } else {
        // Only the owner's bit comes back: 0666 made read-only is 0444, then 0644.
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    }
}

bool isReadOnly(const fs::path& file) {
    return (fs::status(file).permissions() & writeBits) == fs::perms::none;
}

}  // namespace testing_support
