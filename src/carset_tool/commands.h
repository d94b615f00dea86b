#pragma once
// The m-forge program: the banner, the argument checks, one of the pack ("-p"), unpack ("-u")
// and roster ("-0") commands, and the closing lines. All work is on files of the current
// folder; all output goes to standard output.
#include <string>
#include <vector>

namespace mforge {

// The two banner lines, each ending in a line end.
inline constexpr const char* banner =
    "Carset patch utility for Korvant project\n"
    "Version 1.1 - by the Korvant developers 99-03-20\n";

// Runs the tool with the arguments that follow the program name. Returns the exit status:
// 1 after a refusal or a command that failed (its closing lines printed all the same), else 0.
int runMForge(const std::vector<std::string>& args);

}  // namespace mforge
