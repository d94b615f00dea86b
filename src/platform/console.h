#pragma once
// The text console of a command-line program.

namespace platform {

// Clears the screen, only when standard output is a terminal.
void clearConsole();

// One key byte without echo: raw from a terminal, else the next byte of standard input.
// Returns -1 at the end of input.
int readKeyByte();

}  // namespace platform
