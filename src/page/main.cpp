#include <iostream>
#include <string_view>

#include "page/korvant_page.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "korvant-page " KORVANT_VERSION "\n";
        return 0;
    }
    return page::runSeasonPage(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                               std::cerr);
}
