#pragma once
// The program's environment variables, as "NAME=value" texts.
#include <string>
#include <vector>

namespace platform {

// Every variable of the program's environment, in the host's order.
std::vector<std::string> environmentEntries();

}  // namespace platform
