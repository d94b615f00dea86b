#include <iostream>

#include "page/korvant_page.h"

int main(int argc, char** argv) {
    return page::runSeasonPage(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                               std::cerr);
}
