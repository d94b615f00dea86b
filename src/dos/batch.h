#pragma once
// The platform's own command interpreter for DOS batch files (race batch files such as
// goNN.bat), used when no COMSPEC names another. Lines are read in DOS text mode and run
// with DOS meaning:
//   @, echo (on, off, text, "echo."), rem, cls, pause (waits only when input is a terminal),
//   copy (files, wildcards, a+b, /a, /b), del and erase, ren and rename (wildcards), md, rd,
//   cd, if [not] exist / errorlevel N / a==b, goto and :labels, call, set and %NAME%,
//   %0 to %9, shift, exit, and > and >> redirection (NUL and CON as DOS devices).
// Any other command is a program: a batch file (run in place of this one, or returning
// with call), `m-forge` as the native m-forge (next to this program's executable, else on
// the PATH), a DOS program of the current folder through DOSBox, or a host program of the
// current folder or the PATH, with the arguments split at blanks (double quotes group).
// Names are matched without regard to case. Nothing is handed to a shell. A command that
// names nothing is reported ("Bad command or file name") and the batch goes on.
// Messages go to standard error, the output of commands to standard output.
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// Runs the batch file `name` (a path text) with `parameters` as %1 onwards; %0 is the name.
// The current folder is put back at the end. Returns the errorlevel at the end, or -1 when
// the file cannot be read.
int interpretBatchFile(std::string_view name, const std::vector<std::string>& parameters = {});

}  // namespace dos
