#include "platform/interrupts.h"

#include <windows.h>

#include <atomic>

namespace platform {

namespace {

// Windows runs a console control handler on a thread of its own: the flag is atomic.
std::atomic<bool> interruptSeen{false};
int activeWatches = 0;

BOOL WINAPI noteInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;  // closing the console or logging off still ends the program
    }
    interruptSeen = true;
    return TRUE;
}

}  // namespace

struct InterruptWatch::Saved {};

InterruptWatch::InterruptWatch()
    : outermost_(activeWatches == 0), saved_(std::make_unique<Saved>()) {
    ++activeWatches;
    if (!outermost_) {
        return;
    }
    interruptSeen = false;
    ::SetConsoleCtrlHandler(noteInterrupt, TRUE);
}

InterruptWatch::~InterruptWatch() {
    --activeWatches;
    if (outermost_) {
        ::SetConsoleCtrlHandler(noteInterrupt, FALSE);
    }
}

bool InterruptWatch::interrupted() const {
    return interruptSeen;
}

void InterruptWatch::markInterrupted() {
    interruptSeen = true;
}

}  // namespace platform
