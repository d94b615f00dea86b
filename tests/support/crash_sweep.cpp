#include "support/crash_sweep.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/fault_seam.h"

namespace testing_support {

namespace {

constexpr int endedStatus = 137;  // the status FaultEnd ends a process with
constexpr int thrownStatus = 3;   // the change threw
constexpr long runLimit = 100000;

// Runs the change in a child ended at call `endAt`: its exit status, or -1 when it did not
// exit (a signal).
int runChild(const std::function<void()>& change, long endAt) {
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 0;
        {
            const platform::FaultEnd end(endAt);
            try {
                change();
            } catch (...) {
                status = thrownStatus;  // nothing fails in the child but the kill
            }
        }
        std::_Exit(status);
    }
    if (child < 0) {
        return -2;
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace

bool endedAtCall(const std::function<void()>& change, long endAt) {
    const int status = runChild(change, endAt);
    if (status != endedStatus && status != 0) {
        ADD_FAILURE() << "the child ended at call " << endAt << " gave status " << status;
    }
    return status == endedStatus;
}

long sweepKills(const std::function<void()>& reset, const std::function<void()>& change,
                const std::function<void(const CrashRun&)>& check) {
    for (long endAt = 1; endAt < runLimit; ++endAt) {
        reset();
        const int status = runChild(change, endAt);
        if (status != endedStatus && status != 0) {
            ADD_FAILURE() << "the child ended at call " << endAt << " gave status " << status;
            return endAt;
        }
        check(CrashRun{endAt, status == endedStatus});
        if (status == 0) {
            return endAt;
        }
    }
    ADD_FAILURE() << "the change never finished within " << runLimit << " calls";
    return runLimit;
}

}  // namespace testing_support
