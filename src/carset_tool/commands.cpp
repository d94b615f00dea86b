#include "carset_tool/commands.h"

#include <cstdio>

#include "carset_tool/arguments.h"
#include "carset_tool/command_support.h"
#include "carset_tool/pack.h"
#include "carset_tool/roster_question.h"
#include "carset_tool/unpack.h"
#include "platform/console.h"
#include "platform/program_exit.h"

namespace mforge {

namespace {

void runOption(char option, const std::string& name, CarSetFiles& files) {
    switch (option) {
        case 'p':
            packArchive(name, files);
            break;
        case 'u':
            unpackArchive(name, files);
            break;
        case '0':
            askAndPatchRoster();
            break;
        default:
            break;
    }
}

void printClosingLines(CarSetFiles& files) {
    files.list.close();
    files.archive.close();
    std::printf("\n%s", banner);
    printMessage("Ready !");
}

}  // namespace

int runMForge(const std::vector<std::string>& args) {
    platform::clearConsole();
    std::printf("\n%s", banner);
    CarSetFiles files;
    try {
        const std::string name = checkFileArgument(args);
        const char option = readOption(args);
        runOption(option, name, files);
    } catch (const platform::ProgramExit& exit) {
        std::fflush(stdout);
        return exit.status;
    }
    printClosingLines(files);
    std::fflush(stdout);
    return 0;
}

}  // namespace mforge
