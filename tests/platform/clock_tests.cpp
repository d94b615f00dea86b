/*
 * Holds the system clock between two readings of std::time and measures its pauses with the steady
 * clock, which a change of the host's time does not disturb.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace {

using Steady = std::chrono::steady_clock;

TEST(PlatformClock, SecondsAreTheEpochClock) {
    platform::SystemClock clock;
    const std::int64_t before = std::time(nullptr);
    const std::int64_t now = clock.seconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, static_cast<std::int64_t>(std::time(nullptr)));
}

TEST(PlatformClock, PauseWaitsWholeSeconds) {
    platform::SystemClock clock;
    auto start = Steady::now();
    clock.pause(1);
    EXPECT_GE(Steady::now() - start, std::chrono::milliseconds(990));

    start = Steady::now();
    // Zero and negative pauses share one 500 ms budget, so neither may wait a second.
    clock.pause(0);
    clock.pause(-5);
    EXPECT_LT(Steady::now() - start, std::chrono::milliseconds(500));
}

}  // namespace
