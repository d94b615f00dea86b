// A child program for the tests of starting programs, the same on every host: it does what
// the file beside it named as itself with ".how" added says (see child_recorder.h), and ends
// with the status given there.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/folders.h"
#include "platform/program_arguments.h"

namespace {

// This program's own file, as the host knows it.
std::string ownPath() {
#ifdef _WIN32
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string narrow(static_cast<std::size_t>(length) * 4, '\0');
    narrow.resize(static_cast<std::size_t>(
        ::WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), narrow.data(),
                              static_cast<int>(narrow.size()), nullptr, nullptr)));
    return narrow;
#else
    char path[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
#endif
}

// Ends as Ctrl-C at the console ends a program.
[[noreturn]] void endInterrupted() {
#ifdef _WIN32
    ::ExitProcess(0xC000013AUL);
#else
    ::signal(SIGINT, SIG_DFL);
    ::raise(SIGINT);
    ::_exit(130);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = platform::programArguments(argc, argv);
#ifdef _WIN32
    ::_setmode(::_fileno(stdout), _O_BINARY);  // lines end as written, as on POSIX
#endif
    std::ifstream how(ownPath() + ".how");
    std::string record = "-";
    std::string text;
    std::string say;
    bool withName = false;
    bool withFolder = false;
    bool interrupted = false;
    bool withEnvironment = false;
    bool fixedText = false;
    int status = 0;
    for (std::string line; std::getline(how, line);) {
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        if (key == "record") {
            record = value;
        } else if (key == "status") {
            status = std::atoi(value.c_str());
        } else if (key == "name") {
            withName = true;
        } else if (key == "folder") {
            withFolder = true;
        } else if (key == "text") {
            text = value;
            fixedText = true;
        } else if (key == "say") {
            say = value;
        } else if (key == "interrupted") {
            interrupted = true;
        } else if (key == "environment") {
            withEnvironment = true;
        }
    }
    if (interrupted) {
        endInterrupted();
    }
    std::string lines;
    if (fixedText) {
        lines = text + "\n";
    } else {
        if (withFolder) {
            lines += "cwd=" + platform::currentFolder() + "\n";
        }
        for (std::size_t i = withName ? 0 : 1; i < arguments.size(); ++i) {
            lines += arguments[i] + "\n";
        }
    }
    if (withEnvironment) {
        for (const std::string& entry : platform::environmentEntries()) {
            lines += entry + "\n";
        }
    }
    if (record == "-") {
        std::fwrite(lines.data(), 1, lines.size(), stdout);
    } else {
        std::ofstream(record, std::ios::binary) << lines;
    }
    if (!say.empty()) {
        std::printf("%s\n", say.c_str());
    }
    return status;
}
