#pragma once
// The way a program ends early: an exception that unwinds to the program's entry, which
// runs its end step and returns the status. Nothing below the entry calls exit().

namespace platform {

struct ProgramExit {
    int status;
};

}  // namespace platform
