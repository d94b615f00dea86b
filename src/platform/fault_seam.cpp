/*
 * Counts file calls in one plan shared by the whole process and picks the one that fails or ends
 * it. The guards reset that plan when made and when destroyed, so only one can be in use at a
 * time.
 */
#include "platform/fault_seam.h"

#include <cerrno>
#include <cstdlib>

namespace platform {

FaultPlan& faultPlan() {
    static FaultPlan plan;
    return plan;
}

bool injectFault(FileCall kind) {
    FaultPlan& plan = faultPlan();
    if (!plan.armed) {
        return false;
    }
    // Counting starts at 1, so an `endAt` of 0 never matches. The exit comes before the count by
    // kind and before the caller's file call.
    if (++plan.allCalls == plan.endAt) {
        std::_Exit(137);
    }
    const long n = ++plan.counts[static_cast<std::size_t>(kind)];
    // The count moves past `failAt`, so one call fails and later ones succeed.
    if (kind == plan.kind && n == plan.failAt) {
        plan.fired = true;
        errno = EIO;
        return true;
    }
    return false;
}

FaultInjection::FaultInjection(FileCall kind, long failAt) {
    FaultPlan& plan = faultPlan();
    plan = FaultPlan{};
    plan.armed = true;
    plan.kind = kind;
    plan.failAt = failAt;
}

FaultInjection::~FaultInjection() {
    faultPlan() = FaultPlan{};
}

long FaultInjection::count(FileCall kind) const {
    return faultPlan().counts[static_cast<std::size_t>(kind)];
}

bool FaultInjection::fired() const {
    return faultPlan().fired;
}

FaultEnd::FaultEnd(long endAt) {
    FaultPlan& plan = faultPlan();
    plan = FaultPlan{};
    plan.armed = true;
    plan.endAt = endAt;
}

FaultEnd::~FaultEnd() {
    faultPlan() = FaultPlan{};
}

long FaultEnd::calls() const {
    return faultPlan().allCalls;
}

}  // namespace platform
