// A second program for the Windows file tests: holds a file open as another program may, for
// reading and sharing only reading. It reads the file's path (UTF-8, one line) from its
// standard input, opens the file, says "held" or "not held" on its standard output, and keeps
// the file open until its input ends.
#include <windows.h>

#include <cstdio>
#include <string>

int main() {
    char line[1024];
    if (std::fgets(line, sizeof line, stdin) == nullptr) {
        return 2;
    }
    std::string path(line);
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) {
        path.pop_back();
    }
    std::wstring wide(path.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(),
                              static_cast<int>(wide.size()))));
    const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::printf(file != INVALID_HANDLE_VALUE ? "held\n" : "not held\n");
    std::fflush(stdout);
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
    }
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
    }
    return 0;
}
