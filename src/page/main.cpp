/*
 * Starts the season page program: fetches the arguments, answers a version request itself, and
 * otherwise returns runSeasonPage's exit status.
 */
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "page/korvant_page.h"
#include "platform/console.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
    const platform::Utf8Console console;
    std::vector<std::string> words = platform::programArguments(argc, argv);
    if (!words.empty()) {
        words.erase(words.begin());  // the program's own name (argv may even lack it)
    }
    // Only "--version" on its own is answered here; with further words it goes to runSeasonPage.
    if (words.size() == 1 && words[0] == "--version") {
        std::cout << "korvant-page " KORVANT_VERSION "\n";
        return 0;
    }
    return page::runSeasonPage(words, std::cout, std::cerr);
}
