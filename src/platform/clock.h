#pragma once
// Seconds clock and whole-second pause. Tests replace the clock to skip the pauses.
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the epoch.
    virtual std::int64_t seconds() = 0;
    // Waits whole seconds.
    virtual void pause(int seconds) = 0;
};

// The host's clock.
class SystemClock : public Clock {
public:
    std::int64_t seconds() override;
    void pause(int seconds) override;
};

}  // namespace platform
