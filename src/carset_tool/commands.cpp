#include "carset_tool/commands.h"

#include <cstdio>

#include "carset_tool/arguments.h"
#include "carset_tool/command_support.h"
#include "carset_tool/pack.h"
#include "carset_tool/roster_question.h"
#include "carset_tool/unpack.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "platform/program_exit.h"

namespace mforge {

namespace {

// A name and no option: what the options are. The run ends with status 1, as the command
// that was meant did not run.
bool reportNoOption() {
    std::printf(
        "\nNo option given: -p packs a .pck list into its .dat archive, -u unpacks a .dat\n"
        "archive, -0 puts m-forge.ini's line into drivers2.txt (m-forge -h tells more)\n");
    return false;
}

// Runs the command of the option; false when it failed.
bool runOption(char option, const std::string& name) {
    switch (option) {
        case 'p':
            return packArchive(name);
        case 'u':
            return unpackArchive(name);
        case '0':
            return askAndPatchRoster();
        default:
            return reportNoOption();
    }
}

void printClosingLines() {
    std::printf("\n%s", banner);
    printMessage("Ready !");
}

// Flushes standard output; false (after a line on standard error) when what m-forge printed
// did not reach it, so that its result was not seen.
bool outputReached() {
    const platform::FileStatus flushed = platform::flushStandardOutput();
    if (!flushed) {
        platform::reportOnStandardError("m-forge", "can't write to standard output", flushed);
    }
    return flushed.ok();
}

}  // namespace

int runMForge(const std::vector<std::string>& args) {
    // m-forge alone changes the car-set folder while it runs: its listing is kept from its
    // own changes, without a change watch.
    const platform::OwnChangesOnly ownChanges;
    platform::clearConsole();
    std::printf("\n%s", banner);
    bool succeeded = false;
    try {
        const std::string name = checkFileArgument(args);
        const char option = readOption(args);
        succeeded = runOption(option, name);
    } catch (const platform::ProgramExit& exit) {
        outputReached();
        return exit.status;
    }
    printClosingLines();
    const bool reached = outputReached();
    return reached && succeeded ? 0 : 1;
}

}  // namespace mforge
