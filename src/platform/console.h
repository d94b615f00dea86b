#pragma once
// The text console of a command-line program.
#include "platform/file_status.h"

namespace platform {

// Flushes standard output and tells whether all that was written to it reached it: a failure
// (a full disk, a closed pipe) with the host's reason. A program that reports its result
// there ends with status 1 when it fails.
FileStatus flushStandardOutput();

// Writes a line to standard error (for a failure of standard output itself).
void reportOnStandardError(const char* program, const char* what, const FileStatus& status);

// While it lives, the console (when standard output is one) takes the program's text as
// UTF-8, as the program writes it; its own code page comes back at the end. Nothing on POSIX,
// whose terminals take the bytes as they are.
class Utf8Console {
public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    [[maybe_unused]] unsigned saved_ =
        0;  // the console's code page before; 0 when it was not changed
};

// Clears the screen, only when standard output is a terminal.
void clearConsole();

// One key byte without echo: raw from a terminal, else the next byte of standard input.
// Returns -1 at the end of input.
int readKeyByte();

// What readKeyByteWithin gives when no key came in time, or when a signal (Ctrl-C) ended
// the wait.
constexpr int keyTimedOut = -2;
constexpr int keyInterrupted = -3;

// One key byte as readKeyByte reads it, waiting at most `milliseconds` (a negative number:
// without limit) whatever standard input is: a terminal, a pipe, a file or nothing.
int readKeyByteWithin(int milliseconds);

}  // namespace platform
