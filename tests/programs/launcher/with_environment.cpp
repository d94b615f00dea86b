// with-environment NAME=value ... -- PROGRAM [ARGUMENT ...]: runs PROGRAM with the arguments,
// its environment this program's own with each NAME set to its value (an empty value removes
// NAME), and ends with its exit status; 127 when it cannot be started. Under wine the
// command-line tests need it: wine sets the user's folders (APPDATA and the like) of a program
// it starts from Linux itself, whatever the Linux environment says.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"
#include "platform/process.h"
#include "platform/program_arguments.h"
#include "platform/text.h"

namespace {

// The name of a "NAME=value" entry, as Windows matches names: without regard to case.
std::string nameOf(std::string_view entry) {
    return platform::lowerCase(entry.substr(0, entry.find('=')));
}

void setEntry(std::vector<std::string>& environment, const std::string& entry) {
    const std::string name = nameOf(entry);
    std::erase_if(environment, [&](const std::string& e) { return nameOf(e) == name; });
    if (entry.size() > entry.find('=') + 1) {
        environment.push_back(entry);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words = platform::programArguments(argc, argv);
    std::vector<std::string> environment = platform::environmentEntries();
    std::size_t at = 1;
    for (; at < words.size() && words[at] != "--"; ++at) {
        if (words[at].find('=') == std::string::npos) {
            std::fprintf(stderr, "with-environment: %s is no NAME=value\n", words[at].c_str());
            return 2;
        }
        setEntry(environment, words[at]);
    }
    if (at + 1 >= words.size()) {
        std::fprintf(stderr, "Usage: with-environment NAME=value ... -- PROGRAM [ARGUMENT ...]\n");
        return 2;
    }
    const std::vector<std::string> command(words.begin() + static_cast<long>(at) + 1, words.end());
    platform::host::ChildSetup setup;
    setup.environment = &environment;
    const int status = platform::host::runChild(command.front(), command, setup);
    return status < 0 ? 127 : status;
}
