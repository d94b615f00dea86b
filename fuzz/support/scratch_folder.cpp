#include "support/scratch_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace fuzzing {

namespace {

// The scratch folder of this process; removed when the process ends normally.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "korvant-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("korvant fuzz: cannot create a scratch folder");
            std::abort();
        }
        path = fs::canonical(pattern);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        allowWriting();
        fs::remove_all(path, ec);
    }
    // Read-only files and folders left by an input must not stop the clean-up.
    void allowWriting() const {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_symlink()) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
            }
        }
    }
};

ScratchFolder& scratch() {
    static ScratchFolder folder;
    return folder;
}

}  // namespace

void freshScratchFolder() {
    ScratchFolder& folder = scratch();
    std::error_code ec;
    fs::current_path(folder.path, ec);
    if (ec) {
        std::perror("korvant fuzz: cannot enter the scratch folder");
        std::abort();
    }
    folder.allowWriting();
    for (const auto& entry : fs::directory_iterator(folder.path, ec)) {
        fs::remove_all(entry.path(), ec);
    }
}

void writeScratchFile(std::string_view relativePath, std::string_view bytes) {
    const fs::path file = scratch().path / relativePath;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path());
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readScratchFile(std::string_view relativePath) {
    std::ifstream in(scratch().path / relativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool scratchFileExists(std::string_view relativePath) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(scratch().path / relativePath, ec));
}

std::string listScratchFolder(std::string_view relativePath) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(scratch().path / relativePath, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) {
        joined += name + "\n";
    }
    return joined;
}

void silenceStandardOutput() {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
}

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "korvant fuzz: property broken: %s\n", what);
        std::abort();
    }
}

}  // namespace fuzzing

// Every target's standard output goes to /dev/null before its first input. This object file
// is in every target, so libFuzzer finds the hook here.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceStandardOutput();
    return 0;
}
