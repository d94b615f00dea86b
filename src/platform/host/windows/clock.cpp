/*
 * Tells the time in whole seconds, and pauses; zero or less returns without sleeping.
 */
#include "platform/clock.h"

#include <windows.h>

#include <ctime>

namespace platform {

std::int64_t SystemClock::seconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

void SystemClock::pause(int seconds) {
    if (seconds > 0) {
        ::Sleep(static_cast<DWORD>(seconds) * 1000u);
    }
}

}  // namespace platform
