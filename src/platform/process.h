#pragma once
// Host programs: starting one as a child and waiting for it, with standard input inherited
// and standard output optionally sent elsewhere, and finding one on the PATH. What DOS makes
// of a program name (batch files, DOS programs through DOSBox) is the DOS layer's.
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

struct ChildSetup {
    int standardOutput = -1;  // a descriptor for the child's standard output; -1 inherits it
    int standardInput = -1;   // a descriptor for the child's standard input; -1 inherits it
    // The host folder the child starts in; empty: this program's current folder.
    std::string workingFolder;
    // The child's whole environment ("NAME=value" each); nullptr passes the program's own.
    const std::vector<std::string>* environment = nullptr;
};

// Runs `path` with `arguments` (argv[0] included), waits for it and returns its exit status
// (128 + the signal for a killed child); -1 when it cannot be started.
int runChild(const std::string& path, const std::vector<std::string>& arguments,
             const ChildSetup& setup = {});

// True when a child's status says it was ended by Ctrl-C (SIGINT).
bool endedByInterrupt(int status);

// The host path of a file named `name` in the folder of this program's own executable; empty
// when that folder cannot be told.
std::string besideOwnExecutable(const std::string& name);

// The file name of the host program called `name`: "m-forge.exe" on Windows, "m-forge" here.
std::string programFileName(std::string_view name);

// True where the host itself gives every program a COMSPEC (Windows: its cmd.exe), so that a
// set COMSPEC says nothing of the user's own choice.
bool hostSetsComspec();

// True for a regular file the program may execute.
bool isExecutableFile(const std::string& path);

// The first executable regular file called `name` (matched without regard to case) in the
// folders of `pathList` (":"-separated, as PATH; empty entries are skipped); empty when
// none. Without a list, the program's own PATH.
std::string findOnPath(const std::string& name, const char* pathList = nullptr);

}  // namespace platform::host
