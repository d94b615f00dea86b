// korvant: the season manager. The screen is an SDL2 window.
//
//   korvant [SEASON-FOLDER]   the season of that folder (the current folder without one)
//   korvant OPTION [FOLDER]   one of the options of the table below
//
// Any other option, or a word too many, gives the usage line on standard error and status 2.
#include <array>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/folders.h"
#include "screen/window.h"
#include "season/launch.h"
#include "season/undo.h"

namespace {

constexpr int usageStatus = 2;

// What one run of korvant is asked to do, from its arguments.
struct Request {
    std::string folder;  // the folder argument; empty when none was given
};

using Handler = int (*)(const Request& request);

struct Option {
    std::string_view name;
    bool takesFolder;           // an optional FOLDER may follow
    std::string_view synopsis;  // the option as the usage line shows it
    std::string_view help;      // one line of --help
    Handler run;
};

int printHelp(const Request& request);
int printVersion(const Request& request);
int runDemo(const Request& request);
int runLastSeason(const Request& request);
int runUndo(const Request& request);

constexpr std::array options{
    Option{"--demo", true, "--demo [FOLDER]",
           "lay out the demo season in FOLDER unless it is there, and run it;\n"
           "                   FOLDER is $XDG_DATA_HOME/korvant/demo without one\n"
           "                   (~/.local/share/korvant/demo; on Windows\n"
           "                   %LOCALAPPDATA%\\korvant\\demo)",
           runDemo},
    Option{"--last", false, "--last",
           "the season folder served last; without one, a box offers the demo", runLastSeason},
    Option{"--undo", true, "--undo [FOLDER]",
           "take back the last scored race of the season in FOLDER (asks first)", runUndo},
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

int printHelp(const Request&) {
    std::printf(
        "Usage: korvant [SEASON-FOLDER]\n"
        "Runs the next race of the Indycar 2 season kept in SEASON-FOLDER (korvant.ini,\n"
        "korvant.cal and races/NN/), or in the current folder without one.\n"
        "Keys: 1 qualifying, 2 race, 3 scoring, arrows and Enter choose, ESC leaves,\n"
        "Alt+Enter toggles full screen.\n");
    for (const Option& option : options) {
        std::printf("  %-16s %.*s\n", std::string(option.synopsis).c_str(),
                    static_cast<int>(option.help.size()), option.help.data());
    }
    std::printf("See korvant(6).\n");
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return runSeason(Request{});
    }
    const std::string_view first = argv[1];
    if (!isOptionWord(first)) {
        return argc == 2 ? runSeason(Request{std::string(first)}) : printUsage();
    }
    const Option* option = findOption(first);
    const int mostWords = option != nullptr && option->takesFolder ? 3 : 2;
    if (option == nullptr || argc > mostWords) {
        return printUsage();
    }
    return option->run(Request{argc == 3 ? std::string(argv[2]) : std::string()});
}
