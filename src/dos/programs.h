#pragma once
// Programs as DOS starts them: the simulator from the current folder, batch files through the
// command interpreter. Both inherit the terminal and are waited for. A DOS program cannot run
// on the host itself: it runs through DOSBox (see dosbox.h).
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// What runProgram and runBatchFile give instead of an exit status when nothing ran.
constexpr int runNotStarted = -1;  // no such program, or it cannot be started
constexpr int runNoDosbox = -2;    // a DOS program, and no DOSBox was found to run it in
// A DOS program whose command line DOS cannot hold (over 126 characters) or that DOSBox's
// own command line would change (redirection, pipes, variables).
constexpr int runCommandTailRefused = -3;
// A DOS program of a batch file's drive whose name or folder is no 8.3 name DOSBox shows.
constexpr int runOutsideDosNames = -4;
// A program refused by the batch interpreter (after its own message).
constexpr int runRefusedName = -5;
// A DOS program, and KORVANT_DOSBOX is set but names no program (badDosboxSetting says what).
constexpr int runBadDosboxSetting = -6;

// Starts the program `name` found in the current folder only: the name as given, then with
// ".com", then with ".exe", each matched without regard to case. A DOS program ("MZ"
// executable or .com) runs through DOSBox with the arguments as its command tail, each
// preceded by one space. Returns its exit status, or one of the run... values above.
int runProgram(std::string_view name, const std::vector<std::string>& arguments);

// A line that says why nothing ran, for one of the run... values above (with this host's own
// advice, and the setting's value for a bad KORVANT_DOSBOX); empty for any other.
std::string runFailureText(int status);

// The rule for when the user's command interpreter runs a race batch file instead of the DOS
// layer's own: when COMSPEC is set and the host does not set it itself, so that it is the
// user's own choice (on Linux). Windows gives every program COMSPEC, naming its cmd.exe, which
// cannot run the 16-bit DOS programs of a race batch file and would give the downloaded batch
// the user's rights over the machine: there the DOS layer's interpreter always runs it.
// The interpreter's host path, or empty when the DOS layer's own runs the batch file.
std::string userCommandInterpreter();

// Runs a batch file of the current folder through the command interpreter and waits for it:
// `COMSPEC /c name` when userCommandInterpreter() names one, otherwise the DOS layer's own
// batch interpreter (batch.h) in a drive C: that is `gameFolder` (a host path), starting in
// `startFolder` (a DOS folder of C:, which should be the current folder). Returns the exit
// status (the errorlevel at the end for the interpreter), or -1 when it cannot be run.
int runBatchFile(std::string_view name, const std::string& gameFolder,
                 std::string_view startFolder);

}  // namespace dos
