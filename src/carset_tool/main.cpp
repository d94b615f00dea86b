// m-forge: the car-set tool. Packs and unpacks car-set archives and patches the roster.
#include <string>
#include <vector>

#include "carset_tool/commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return mforge::runMForge(args);
}
