/*
 * Takes the program's words from the wide command line Windows keeps, since argv of a plain main
 * has already passed through the ANSI code page; argv serves only when the split fails.
 */
#include "platform/program_arguments.h"

#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include "platform/host/windows/host_calls.h"

namespace platform {

std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(windows::toUtf8(words[i]));
    }
    ::LocalFree(words);
    return arguments;
}

}  // namespace platform
