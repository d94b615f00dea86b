#pragma once
// Killing a change at each of its file calls: the change runs in a child process that ends at
// its Nth call of any kind, as a kill ends it (platform::FaultEnd), for N = 1, 2, ... until a
// run is not ended because the change made fewer calls. POSIX hosts only (the child is a fork
// of the test).
#include <functional>

namespace testing_support {

struct CrashRun {
    long endAt = 0;      // the call at which the child was ended
    bool ended = false;  // false for the last run, which the change finished
};

// Runs `change` in a child ended at its `endAt`th file call: true when it was ended there,
// false when it finished first. A child that ends any other way fails the test.
bool endedAtCall(const std::function<void()>& change, long endAt);

// Before each run `reset` puts the files as before the change; the child then runs `change`
// (nothing may be thrown: the child was not killed and failed); after it `check` looks at the
// files. Returns the number of runs. A child that ends any other way (a crash, a throw) fails
// the test.
long sweepKills(const std::function<void()>& reset, const std::function<void()>& change,
                const std::function<void(const CrashRun&)>& check);

}  // namespace testing_support
