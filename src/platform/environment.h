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

// The environment of a host program this program starts (DOSBox, m-forge, the simulator):
// only those variables of this program's own environment that a program needs to find its
// files, show itself and speak the user's language (on POSIX HOME, PATH, the display's and
// the locale's; on Windows the system's own as well), as this program received them. What a
// race batch file sets lives inside its interpreter and is never among them.
std::vector<std::string> childEnvironment();

// True for a variable childEnvironment() passes on, by its name.
bool isChildVariable(std::string_view name);

// The value of the variable `name` (its name matched as the host matches it: without regard to
// case on Windows); nothing when it is not set.
std::optional<std::string> environmentVariable(std::string_view name);

}  // namespace platform
