#pragma once
// Child programs: the simulator started from the current folder, batch files through the
// command interpreter. Both inherit the terminal and are waited for.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Starts the program `name` found in the current folder only: the name as given, then with
// ".com", then with ".exe", each matched without regard to case. Returns its exit status, or
// -1 when no such program exists or it cannot be started.
int runProgram(std::string_view name, const std::vector<std::string>& arguments);

// Runs a batch file of the current folder through the command interpreter and waits for it:
// `COMSPEC /c name` when COMSPEC is set, otherwise /bin/sh -c with the file's text, its
// carriage returns removed. Returns the exit status, or -1 when it cannot be run.
int runBatchFile(std::string_view name);

}  // namespace platform
