// m-forge: the car-set tool. Packs and unpacks car-set archives and patches the roster.
// "--help" (or "-h", or Windows' "/?") and "--version" as the first argument are answered
// before anything else runs; every other first argument goes to the tool's own checks.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "carset_tool/commands.h"
#include "platform/console.h"
#include "platform/host_kind.h"
#include "platform/program_arguments.h"

namespace {

// Where the manual is, as this host's users find it.
constexpr std::string_view manualLine =
    platform::windowsHost ? "See m-forge.txt beside m-forge.exe.\n" : "See m-forge(1).\n";

bool asksForHelp(const std::string& word) {
    return word == "--help" || word == "-h" || word == "/?";
}

// Answers --help or --version; false for every other first argument.
bool answerInformationOption(const std::vector<std::string>& args) {
    if (args.empty()) {
        return false;
    }
    if (args[0] == "--version") {
        std::printf("m-forge %s\n", KORVANT_VERSION);
        return true;
    }
    if (asksForHelp(args[0])) {
        std::printf(
            "Usage: m-forge <carset.pck or carset.dat> <-option>\n"
            "Works on files in the current folder (the car-set folder).\n"
            "  -p              pack the files the .pck list names into the .dat archive\n"
            "                  (and delete them)\n"
            "  -u              unpack the .dat archive into its files and a .pck list\n"
            "  -0              put the first line of m-forge.ini on line 10 of drivers2.txt\n"
            "  -h, /?, --help  show this text and exit\n"
            "  --version       show the version and exit\n");
        std::printf("%.*s", static_cast<int>(manualLine.size()), manualLine.data());
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const platform::Utf8Console console;
    std::vector<std::string> args = platform::programArguments(argc, argv);
    if (!args.empty()) {
        args.erase(args.begin());  // the program's own name (argv may even lack it)
    }
    if (answerInformationOption(args)) {
        return 0;
    }
    return mforge::runMForge(args);
}
