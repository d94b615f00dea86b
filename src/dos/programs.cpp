/*
 * Looks up a program or batch file in the current folder and starts it by the route that suits it.
 * A program goes to DOSBox when it is a DOS one and otherwise runs as a child of the host; a batch
 * file goes to the user's own interpreter when there is one and otherwise to interpretBatchFile.
 * Exit statuses and the negative run... values come back through the same int, and runFailureText
 * turns some of the latter into messages.
 */
#include "dos/programs.h"

#include <optional>

#include "dos/batch.h"
#include "dos/dosbox.h"
#include "platform/environment.h"
#include "platform/host/host.h"
#include "platform/host_kind.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace dos {

namespace {

using platform::isSeparator;

bool hasSeparator(std::string_view name) {
    for (const char c : name) {
        if (isSeparator(c)) {
            return true;
        }
    }
    return false;
}

// A regular file of the current folder, its name matched without regard to case. Names that
// would lead elsewhere are refused.
std::optional<std::string> findInCurrentFolder(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || hasSeparator(name)) {
        return std::nullopt;
    }
    return platform::host::findEntry("", name, platform::host::isRegularFile);
}

std::optional<std::string> findProgram(std::string_view name) {
    // The order sets the precedence: a file named exactly as given wins, and with both RACE.COM
    // and RACE.EXE present "race" starts the .com, as in DOS.
    for (const char* suffix : {"", ".com", ".exe"}) {
        if (auto found = findInCurrentFolder(std::string(name) + suffix)) {
            return found;
        }
    }
    return std::nullopt;
}

}  // namespace

int runProgram(std::string_view name, const std::vector<std::string>& arguments) {
    const auto found = findProgram(name);
    if (!found) {
        return runNotStarted;
    }
    if (isDosProgram(*found)) {
        return runDosProgram(*found, dosCommandTail(arguments));
    }
    // The path goes first because it serves both as the program to start and as its argument zero.
    std::vector<std::string> argv{platform::host::entryPath("", *found)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::vector<std::string> environment = platform::childEnvironment();
    platform::host::ChildSetup setup;
    // setup holds only a pointer, so the environment must outlive the runChild call.
    setup.environment = &environment;
    return platform::host::runChild(argv.front(), argv, setup);
}

std::string runFailureText(int status) {
    switch (status) {
        case runNotStarted:
            return "The program was not found or cannot be started";
        case runNoDosbox:
            return platform::windowsHost
                       ? "DOSBox was not found: install it from https://www.dosbox.com or set "
                         "KORVANT_DOSBOX"
                       : "DOSBox was not found: install it (apt-get install dosbox) or set "
                         "KORVANT_DOSBOX";
        case runBadDosboxSetting:
            return "KORVANT_DOSBOX names no DOSBox program: " + badDosboxSetting().value_or("");
        case runCommandTailRefused:
            return "The command line cannot be given to a DOS program (at most 126 characters, "
                   "no < > | %)";
        default:
            return {};
    }
}

std::string userCommandInterpreter() {
    const std::optional<std::string> comspec = platform::environmentVariable("COMSPEC");
    // Unset, empty and set by the host itself come to the same result: an empty string, which
    // runBatchFile takes as the sign to use the built-in interpreter.
    if (!comspec || comspec->empty() || platform::host::hostSetsComspec()) {
        return {};
    }
    return platform::hostPath(*comspec);
}

int runBatchFile(std::string_view name, const std::string& gameFolder,
                 std::string_view startFolder) {
    // Looked up before an interpreter is chosen, so a missing batch file gives runNotStarted on
    // either route.
    const auto found = findInCurrentFolder(name);
    if (!found) {
        return runNotStarted;
    }
    const std::string interpreter = userCommandInterpreter();
    if (!interpreter.empty()) {
        // gameFolder and startFolder play no part on this route; only the built-in interpreter
        // below uses them.
        return platform::host::runChild(interpreter, {interpreter, "/c", *found});
    }
    BatchSetting setting;
    setting.gameFolder = gameFolder;
    setting.startFolder = startFolder;
    return interpretBatchFile(setting, *found);
}

}  // namespace dos
