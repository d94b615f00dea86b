/*
 * Checks the command line in two steps and ends the command through refuse() when a check fails.
 * runMForge calls checkFileArgument first, so a bad file name is reported before a bad option. The
 * name that comes back is lower case, which the later searches for ".pck" rely on. Neither
 * function keeps state.
 */
#include "carset_tool/arguments.h"

#include <cstdio>

#include "carset_tool/command_support.h"
#include "platform/files.h"
#include "platform/text.h"

namespace mforge {

namespace {

constexpr std::size_t argumentLimit = 12;  // the 13-byte name buffer

}  // namespace

char readOption(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1].empty() || args[1][0] != '-') {
        return '\0';
    }
    // Only the character after the dash counts: "-pack" gives 'p', while a lone "-" gives '\0'
    // here and is refused below as unknown.
    const char option = args[1].size() > 1 ? args[1][1] : '\0';
    if (option != 'p' && option != 'u' && option != '0') {
        std::printf("\nUnknown option !!!\n");
        refuse();
    }
    return option;
}

std::string checkFileArgument(const std::vector<std::string>& args) {
    if (args.empty()) {
        printMessage("Correct usage: M-forge <carset> <-option> !!!");
        refuse();
    }
    const std::string& typed = args[0];
    if (typed == "?") {
        std::printf("\n\nCorrect usage is: M-FORGE <carset.<pck> or carset.<dat>> <-option>\n");
        refuse();
    }
    // Tested before the plain length check, so a long path gets the advice about folders instead
    // of a character count.
    if (typed.size() > argumentLimit && typed.find_first_of("\\/:") != std::string::npos) {
        std::printf(
            "\nOops - filename: '%s' is a path: run m-forge in the folder of the file\n"
            "and give its name alone\n\n",
            printable(typed).c_str());
        refuse();
    }
    if (typed.size() > argumentLimit) {
        std::printf("\nOops - filename: '%s' is longer than %zu characters\n\n",
                    printable(typed).c_str(), argumentLimit);
        refuse();
    }
    const platform::FileAnswer found = platform::fileExists(typed);
    if (found.no()) {
        std::printf("\nOops - filename: '%s' not found\n\n", printable(typed).c_str());
        refuse();
    }
    if (found.unknown()) {
        std::printf("\nOops - filename: '%s' can't be examined (%s)\n\n", printable(typed).c_str(),
                    found.reason().c_str());
        refuse();
    }
    // Lowered before the extension test, so "CARS.DAT" passes as "cars.dat".
    std::string name = platform::lowerCase(typed);
    if (name.find(".dat") == std::string::npos && name.find(".pck") == std::string::npos) {
        printMessage("The input filename must have DAT or PCK extenstion !!!");
        refuse();
    }
    return name;
}

}  // namespace mforge
