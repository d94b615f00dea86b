/*
 * Records SIGINT in a flag while at least one InterruptWatch lives, instead of letting the signal
 * take its previous action. Watches nest: the outermost clears the flag, installs the handler and
 * later restores the saved action, while inner ones only share the flag.
 */
#include "platform/interrupts.h"

#include <signal.h>

namespace platform {

namespace {

// Of a type that a signal handler may write while other code reads it.
volatile sig_atomic_t interruptSeen = 0;
int activeWatches = 0;

extern "C" void noteInterrupt(int) {
    interruptSeen = 1;
}

}  // namespace

struct InterruptWatch::Saved {
    struct sigaction action {};
};

InterruptWatch::InterruptWatch()
    : outermost_(activeWatches == 0), saved_(std::make_unique<Saved>()) {
    ++activeWatches;
    if (!outermost_) {
        return;
    }
    interruptSeen = 0;
    struct sigaction watch {};
    watch.sa_handler = noteInterrupt;
    sigemptyset(&watch.sa_mask);
    ::sigaction(SIGINT, &watch, &saved_->action);
}

InterruptWatch::~InterruptWatch() {
    --activeWatches;
    if (outermost_) {
        ::sigaction(SIGINT, &saved_->action, nullptr);
    }
}

bool InterruptWatch::interrupted() const {
    return interruptSeen != 0;
}

void InterruptWatch::markInterrupted() {
    interruptSeen = 1;
}

}  // namespace platform
