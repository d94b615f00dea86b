#pragma once
// The program's environment variables, as "NAME=value" texts, and one variable by its name
// (in UTF-8 on every host).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Every variable of the program's environment, in the host's order.
std::vector<std::string> environmentEntries();

// The value of the variable `name` (its name matched as the host matches it: without regard to
// case on Windows); nothing when it is not set.
std::optional<std::string> environmentVariable(std::string_view name);

}  // namespace platform
