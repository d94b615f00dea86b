#pragma once
// Ctrl-C at the terminal taken as a request rather than the end of the program, for the time
// a long piece of work (a race batch file) may be stopped by the user and the program must
// go on afterwards.
#include <memory>

namespace platform {

// While it lives, SIGINT sets a flag instead of ending the program; the handler before it is
// put back at its end. The flag lives in the signal handler's static storage (a handler can
// reach nothing else), so only one watch is active at a time; an inner one shares it.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // True once Ctrl-C was pressed while the watch lived.
    bool interrupted() const;
    // Counts as a Ctrl-C (a child program that reported one).
    void markInterrupted();

private:
    bool outermost_;
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace platform
