#include "platform/clock.h"

#include <unistd.h>

#include <ctime>

namespace platform {

std::int64_t SystemClock::seconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

void SystemClock::pause(int seconds) {
    // sleep() returns the seconds left when a signal cut it short.
    unsigned left = seconds > 0 ? static_cast<unsigned>(seconds) : 0u;
    while (left > 0) {
        left = ::sleep(left);
    }
}

}  // namespace platform
