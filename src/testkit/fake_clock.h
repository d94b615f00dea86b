#pragma once
// A clock for tests and the screenshot tool: a settable time and pauses that are counted
// instead of waited.
#include <cstdint>
#include <vector>

#include "platform/clock.h"

namespace testing_support {

class FakeClock : public platform::Clock {
public:
    std::int64_t now = 1'000'000'000;
    std::vector<int> pauses;

    std::int64_t seconds() override { return now; }
    void pause(int seconds) override {
        pauses.push_back(seconds);
        now += seconds;
    }
};

}  // namespace testing_support
