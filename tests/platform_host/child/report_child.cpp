// A child program for the process tests: writes to the file named by its first argument what
// it was given, one item a line ("arg=" each further argument, "env=" each environment entry,
// "folder=" its current folder), and ends with status 7. An argument "handle=N=PATH" also
// asks whether the child has the parent's host handle (descriptor on POSIX) N, which has the
// file PATH open: "open=N yes" when N is open in the child and is that file, else "open=N no".
// An argument "stdin" has it read its standard input to the end and give it as "stdin=" lines.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/environment.h"
#include "platform/folders.h"
#include "platform/program_arguments.h"

namespace {

// The handle (a number) is open and has the file `path` open: the same volume and file index
// on Windows, device and inode on POSIX. (The child's own handles may have any number.)
bool holdsFile(const std::string& number, const std::string& path) {
    const unsigned long long value = std::strtoull(number.c_str(), nullptr, 10);
#ifdef _WIN32
    BY_HANDLE_FILE_INFORMATION held{};
    if (!::GetFileInformationByHandle(reinterpret_cast<HANDLE>(value), &held)) {
        return false;
    }
    const HANDLE file = ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION named{};
    const bool known = file != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file, &named);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
    }
    return known && held.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
           held.nFileIndexHigh == named.nFileIndexHigh && held.nFileIndexLow == named.nFileIndexLow;
#else
    struct stat held {};
    struct stat named {};
    return ::fstat(static_cast<int>(value), &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = platform::programArguments(argc, argv);
    if (arguments.size() < 2) {
        return 2;
    }
    std::vector<std::string> handles;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::size_t split = argument.find('=', 7);
        if (argument.rfind("handle=", 0) == 0 && split != std::string::npos) {
            const std::string number = argument.substr(7, split - 7);
            handles.push_back(number +
                              (holdsFile(number, argument.substr(split + 1)) ? " yes" : " no"));
        }
    }
    std::FILE* out = std::fopen(arguments[1].c_str(), "wb");
    if (out == nullptr) {
        return 3;
    }
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        std::fprintf(out, "arg=%s\n", arguments[i].c_str());
    }
    for (const std::string& handle : handles) {
        std::fprintf(out, "open=%s\n", handle.c_str());
    }
    for (const std::string& entry : platform::environmentEntries()) {
        std::fprintf(out, "env=%s\n", entry.c_str());
    }
    std::fprintf(out, "folder=%s\n", platform::currentFolder().c_str());
    if (std::find(arguments.begin() + 2, arguments.end(), "stdin") != arguments.end()) {
        char line[256];
        while (std::fgets(line, sizeof line, stdin) != nullptr) {
            std::fprintf(out, "stdin=%s", line);
        }
    }
    return std::fclose(out) == 0 ? 7 : 4;
}
