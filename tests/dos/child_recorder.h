#pragma once
// Child programs for the tests of starting programs, the same on every host: a copy of the
// test recorder program (a native program of the host) under the name a test gives it, told
// what to do by a file beside it. It writes, one a line, the folder it runs in ("cwd=..."),
// its own name as given and its arguments, or a fixed text, and its environment, to a file (or to
// its standard output); prints a line; ends with a status, or as Ctrl-C ends a program.
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

struct RecorderSetup {
    std::string record = "-";  // the file written (relative to its folder), "-": standard output
    int status = 0;
    bool name = false;                  // its own name as given first
    bool folder = false;                // "cwd=" and the folder it runs in first
    std::optional<std::string> text{};  // a fixed text instead of the name and arguments
    std::string say{};                  // a line printed on standard output
    bool interrupted = false;           // ends as Ctrl-C ends a program, doing nothing
    bool environment = false;           // its environment ("NAME=value" each) after the rest
};

// Puts the recorder at `program`, with what it is to do beside it.
void writeRecorder(const std::filesystem::path& program, const RecorderSetup& setup);

// The host's name of a program: `folder` and `name` with the host's program extension
// ("dosbox" is dosbox.exe on Windows).
std::filesystem::path hostProgram(const std::filesystem::path& folder, const std::string& name);

}  // namespace testing_support
