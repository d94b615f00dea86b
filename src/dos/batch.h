#pragma once
// The platform's own command interpreter for DOS batch files (race batch files such as
// goNN.bat, which come from other players), used when no COMSPEC names another. A batch file
// runs in a DOS drive of its own (drive.h): C: is the game folder, and no name leads out of
// it. Lines are read in DOS text mode and run with MS-DOS 6.22's meaning:
//   @, echo (on, off, text, "echo."), rem, cls, pause, copy (files, wildcards, a+b, /a, /b,
//   devices), del and erase (a folder's files, after DOS's question), ren and rename, move,
//   md, rd, cd, dir (/b, /w, /p), type, attrib (+r, -r), choice, for %%v in (set) do,
//   if [not] exist / errorlevel N / a==b, goto and :labels, call, set and %NAME%, path (the
//   drive's folders where commands are looked for), prompt, %0 to %9, shift, exit; > and >>
//   and < redirection and pipes (|); NUL, CON, PRN, AUX, COMn and LPTn are devices in every
//   folder that exists. Lines are read one at a time from their byte offset, as COMMAND.COM
//   reads them, cut at 127 characters; the environment holds 32 KB, a folder path 64
//   characters.
// Any other command is a program, and only these run: another batch file of the drive, the
// native `m-forge` (next to this program's executable, never one of the PATH) in the current
// folder, and a DOS program of the drive through DOSBox, which mounts the game folder as C:
// and starts the program in the current folder. Any other name is "Bad command or file
// name"; no program of the host is ever started, and nothing is handed to a shell.
// The messages of commands go to their output (and follow its redirection), the
// interpreter's own errors to standard error. Ctrl-C stops the batch as Ctrl-Break does in
// DOS; so do the millionth command and ten seconds of the interpreter's own work, so that a
// batch file that never ends cannot hold the program that runs it. What a batch may write is
// limited as a DOS disk's free space would be ("Insufficient disk space").
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/confined_tree.h"

namespace dos {

// Where a batch file runs.
struct BatchSetting {
    std::string gameFolder;          // the host folder that is drive C:
    std::string startFolder = "\\";  // the DOS folder of C: the batch starts in
    long commandLimit = 1'000'000;   // commands run before the batch is stopped
    std::uint64_t spaceLimit = std::uint64_t{256} << 20;  // bytes the batch may write
    // The interpreter's own time before the batch is stopped; the programs it starts and the
    // waits for a key are not counted.
    std::chrono::milliseconds workLimit{10'000};
    platform::ConfinedTree::Resolution resolution = platform::ConfinedTree::Resolution::Kernel;
    // The native m-forge a batch runs (a host path); empty: the one next to this program's
    // executable.
    std::string mForge;
};

// What the batch's end was.
constexpr int batchUnreadable = -1;  // the batch file (or the drive) could not be read

// Runs the batch file `name` (a DOS path text on the drive, from the start folder) with
// `parameters` as %1 onwards; %0 is the name. Returns the errorlevel at the end, or
// batchUnreadable.
int interpretBatchFile(const BatchSetting& setting, std::string_view name,
                       const std::vector<std::string>& parameters = {});

}  // namespace dos
