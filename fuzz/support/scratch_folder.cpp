#include "support/scratch_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace fuzzing {

namespace {

// The scratch folder of this process; removed when the process ends normally.
testing_support::ScratchFolder& scratch() {
    static testing_support::ScratchFolder folder("fuzz");
    return folder;
}

}  // namespace

void freshScratchFolder() {
    testing_support::ScratchFolder& folder = scratch();
    folder.makeCurrent();
    folder.empty();
}

void writeScratchFile(std::string_view relativePath, std::string_view bytes) {
    testing_support::writeFile(scratch() / relativePath, bytes);
}

std::string readScratchFile(std::string_view relativePath) {
    return testing_support::readFile(scratch() / relativePath);
}

bool scratchFileExists(std::string_view relativePath) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(scratch() / relativePath, ec));
}

std::string listScratchFolder(std::string_view relativePath) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(scratch() / relativePath, ec)) {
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
