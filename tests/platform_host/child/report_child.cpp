// A child program for the process tests: writes to the file named by its first argument what
// it was given, one item a line ("arg=" each further argument, "env=" each environment entry,
// "folder=" its current folder), and ends with status 7.
#include <cstdio>
#include <string>

#include "platform/environment.h"
#include "platform/folders.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = platform::programArguments(argc, argv);
    if (arguments.size() < 2) {
        return 2;
    }
    std::FILE* out = std::fopen(arguments[1].c_str(), "wb");
    if (out == nullptr) {
        return 3;
    }
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        std::fprintf(out, "arg=%s\n", arguments[i].c_str());
    }
    for (const std::string& entry : platform::environmentEntries()) {
        std::fprintf(out, "env=%s\n", entry.c_str());
    }
    std::fprintf(out, "folder=%s\n", platform::currentFolder().c_str());
    return std::fclose(out) == 0 ? 7 : 4;
}
