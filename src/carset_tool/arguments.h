#pragma once
// The m-forge command line: the file argument and the option letter, checked as typed.
#include <string>
#include <vector>

namespace mforge {

// The argument checks; returns the lower-case file name, or refuses with its message.
std::string checkFileArgument(const std::vector<std::string>& args);

// The command letter of the second argument: '\0' for none (missing, or no leading "-");
// an unknown letter is refused with its message.
char readOption(const std::vector<std::string>& args);

}  // namespace mforge
