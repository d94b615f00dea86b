// korvant: the season manager. The screen is an SDL2 window.
//
//   korvant [SEASON-FOLDER]   the season of that folder (the current folder without one)
//   korvant OPTION [FOLDER]   one of the options of the table below
//
// On Windows korvant.exe without arguments outside a season folder (a double-click starts it
// in its own folder) does as --last.
//
// Any other option, or a word too many, gives the usage line on standard error and status 2.
#include <array>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/folders.h"
#include "platform/host_kind.h"
#include "platform/program_arguments.h"
#include "screen/window.h"
#include "season/game_path.h"
#include "season/launch.h"
#include "season/pack_check.h"
#include "season/penalty.h"
#include "season/season_folder.h"
#include "season/undo.h"

namespace {

constexpr int usageStatus = 2;

// What one run of korvant is asked to do, from its arguments.
struct Request {
    std::string folder;  // the folder argument; empty when none was given
    std::string path;    // the path an option takes before its folder
};

using Handler = int (*)(const Request& request);

struct Option {
    std::string_view name;
    bool takesFolder;           // an optional FOLDER may follow
    std::string_view synopsis;  // the option as the usage line shows it
    std::string_view help;      // one line of --help
    Handler run;
    bool takesPath = false;  // a PATH must follow, before the optional FOLDER
};

int printHelp(const Request& request);
int printVersion(const Request& request);
int runDemo(const Request& request);
int runLastSeason(const Request& request);
int runUndo(const Request& request);
int runCheck(const Request& request);
int runGamePath(const Request& request);

// Where --demo lays the demo out without a folder, as this host's users name it.
constexpr std::string_view demoHelp =
    platform::windowsHost ? "lay out the demo season in FOLDER unless it is there, and\n"
                            "                   run it; FOLDER is %LOCALAPPDATA%\\korvant\\demo\n"
                            "                   without one"
                          : "lay out the demo season in FOLDER unless it is there, and\n"
                            "                   run it; FOLDER is $XDG_DATA_HOME/korvant/demo\n"
                            "                   without one (~/.local/share/korvant/demo)";

constexpr std::array options{
    Option{"--demo", true, "--demo [FOLDER]", demoHelp, runDemo},
    Option{"--last", false, "--last",
           "the season folder served last; without one, a box offers\n"
           "                   the demo",
           runLastSeason},
    Option{"--undo", true, "--undo [FOLDER]",
           "take back the last scored race of the season in FOLDER\n"
           "                   (asks first)",
           runUndo},
    Option{"--check", true, "--check [FOLDER]",
           "check the season pack in FOLDER (korvant.cal, races/NN/)\n"
           "                   and list every problem; status 1 when there is one",
           runCheck},
    Option{"--game-path", true, "--game-path PATH [FOLDER]",
           "set the simulator's path of the season in FOLDER to PATH\n"
           "                   (checked as at the first start); the season goes on",
           runGamePath, true},
    Option{"--help", false, "--help", "show this text and exit", printHelp},
    Option{"--version", false, "--version", "show the version and exit", printVersion},
};

std::string usageLine() {
    std::string line = "Usage: korvant [SEASON-FOLDER";
    for (const Option& option : options) {
        line += " | ";
        line += option.synopsis;
    }
    return line + "]";
}

int printUsage() {
    std::fprintf(stderr, "%s\n", usageLine().c_str());
    return usageStatus;
}

// The lines of --help before the options and after them, as this host's users know korvant.
constexpr std::string_view helpHead =
    platform::windowsHost
        ? "Usage: korvant [SEASON-FOLDER]\n"
          "Runs the next race of the Indycar 2 season kept in SEASON-FOLDER (korvant.ini,\n"
          "korvant.cal and races\\NN\\), or in the current folder without one; outside a\n"
          "season folder korvant without arguments does as --last.\n"
        : "Usage: korvant [SEASON-FOLDER]\n"
          "Runs the next race of the Indycar 2 season kept in SEASON-FOLDER (korvant.ini,\n"
          "korvant.cal and races/NN/), or in the current folder without one.\n";
constexpr std::string_view helpTail =
    platform::windowsHost ? "See korvant.txt beside korvant.exe.\n" : "See korvant(6).\n";

int printHelp(const Request&) {
    std::printf("%.*s", static_cast<int>(helpHead.size()), helpHead.data());
    std::printf(
        "Keys: 1 qualifying, 2 race, 3 scoring, arrows and Enter choose, ESC leaves,\n"
        "Alt+Enter toggles full screen.\n");
    // A synopsis wider than its column stands on a line of its own.
    constexpr std::size_t synopsisWidth = 16;
    for (const Option& option : options) {
        const std::string synopsis(option.synopsis);
        if (synopsis.size() > synopsisWidth) {
            std::printf("  %s\n%19s", synopsis.c_str(), "");
        } else {
            std::printf("  %-16s ", synopsis.c_str());
        }
        std::printf("%.*s\n", static_cast<int>(option.help.size()), option.help.data());
    }
    std::printf("%.*s", static_cast<int>(helpTail.size()), helpTail.data());
    return 0;
}

int printVersion(const Request&) {
    std::printf("korvant %s\n", KORVANT_VERSION);
    return 0;
}

// Runs `serve` with the window presenter and the system clock; status 1, with the reason
// printed, when this build has no window.
template <typename Serve>
int withWindow(Serve serve) {
    auto presenter = screen::makeWindowPresenter();
    if (!presenter) {
        std::printf("Graphics error: %s\n", "this build has no window support");
        return 1;
    }
    platform::SystemClock clock;
    return serve(*presenter, clock);
}

int runSeason(const Request& request) {
    return withWindow([&](screen::Presenter& presenter, platform::Clock& clock) {
        return korvant::serveSeasonFolder(korvant::thisInstallation(), request.folder, presenter,
                                          clock);
    });
}

int runDemo(const Request& request) {
    return withWindow([&](screen::Presenter& presenter, platform::Clock& clock) {
        return korvant::serveDemo(korvant::thisInstallation(), request.folder, presenter, clock);
    });
}

int runLastSeason(const Request&) {
    return withWindow([](screen::Presenter& presenter, platform::Clock& clock) {
        return korvant::serveLastSeason(korvant::thisInstallation(), presenter, clock);
    });
}

// The undo works on the terminal, without a window.
int runUndo(const Request& request) {
    if (!request.folder.empty() && !platform::setCurrentFolder(request.folder)) {
        std::fprintf(stderr, "korvant: %s is not a folder\n", request.folder.c_str());
        return 1;
    }
    return korvant::undoLastRace(std::cin, std::cout);
}

// The check works on the terminal, without a window, and changes nothing.
int runCheck(const Request& request) {
    return korvant::runPackCheck(request.folder, std::cout);
}

// The path change works on the terminal, without a window, in the season's folder.
int runGamePath(const Request& request) {
    if (!request.folder.empty() && !platform::setCurrentFolder(request.folder)) {
        std::fprintf(stderr, "korvant: %s is not a folder\n", request.folder.c_str());
        return 1;
    }
    return korvant::changeGamePath(request.path, std::cout);
}

const Option* findOption(std::string_view word) {
    for (const Option& option : options) {
        if (option.name == word) {
            return &option;
        }
    }
    return nullptr;
}

bool isOptionWord(std::string_view word) {
    return !word.empty() && word.front() == '-';
}

// korvant without arguments: the season of the current folder; on Windows, outside a season
// folder, the season served last (the demo offered the first time), as a double-click on
// korvant.exe or the Start menu's entry expects.
int runWithoutArguments() {
    if (platform::windowsHost && !korvant::currentFolderIsSeason()) {
        return runLastSeason(Request{});
    }
    return runSeason(Request{});
}

// Runs korvant with its arguments (without the program's name).
int runKorvant(const std::vector<std::string>& words) {
    if (words.empty()) {
        return runWithoutArguments();
    }
    const std::string_view first = words[0];
    if (!isOptionWord(first)) {
        return words.size() == 1 ? runSeason(Request{words[0], {}}) : printUsage();
    }
    if (first == "--penalty") {
        // On the terminal, in the current folder: RACE DRIVER POINTS REASON follow.
        return korvant::addPenalty({words.begin() + 1, words.end()}, std::cout);
    }
    const Option* option = findOption(first);
    if (option == nullptr) {
        return printUsage();
    }
    const std::size_t leastWords = option->takesPath ? 2 : 1;
    const std::size_t mostWords = leastWords + (option->takesFolder ? 1 : 0);
    if (words.size() < leastWords || words.size() > mostWords) {
        return printUsage();
    }
    Request request;
    request.path = option->takesPath ? words[1] : std::string();
    request.folder = words.size() > leastWords ? words[leastWords] : std::string();
    return option->run(request);
}

}  // namespace

int main(int argc, char** argv) {
    const platform::Utf8Console console;
    std::vector<std::string> words = platform::programArguments(argc, argv);
    if (!words.empty()) {
        words.erase(words.begin());  // the program's own name (argv may even lack it)
    }
    return runKorvant(words);
}
