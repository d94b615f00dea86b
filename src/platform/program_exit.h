#pragma once
// The ways a program ends early: exceptions that unwind to the program's entry, which runs its
// end step and returns the status. Nothing below the entry calls exit().

namespace platform {

// The base of every exception that ends the program on purpose (an exit status, a closed
// window, a test's key script run out). It is not a std::exception, so that the entry's
// catch of std::exception, which reports an internal error, never takes one of these.
struct ProgramEnd {
    ProgramEnd() = default;
    ProgramEnd(const ProgramEnd&) = default;
    ProgramEnd& operator=(const ProgramEnd&) = default;
    virtual ~ProgramEnd() = default;
};

// Ends the program with an exit status.
struct ProgramExit : ProgramEnd {
    explicit ProgramExit(int exitStatus) : status(exitStatus) {}
    int status;
};

}  // namespace platform
