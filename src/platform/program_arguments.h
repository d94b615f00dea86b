#pragma once
// The words of a program's command line, as UTF-8 texts on every host.
#include <string>
#include <vector>

namespace platform {

// The program's arguments, its own name first. On POSIX these are main's argv as they are;
// on Windows they are split again from the wide command line (main's argv holds them in the
// ANSI code page, where a name outside it is already lost).
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace platform
