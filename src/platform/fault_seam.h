#pragma once
// A seam for tests: the platform's file calls can be made to fail at the Nth call of a kind,
// so that every rewrite of both programs is tried with a failure at each of its steps. The
// plan is per process and off unless a test arms it; the programs never arm it. A call made
// to fail sets errno to EIO, as a failing disk does, so the reason reaches the messages.
#include <array>
#include <cstddef>

namespace platform {

// Stat: a question about a file by name (exists, size, attributes); Fstat: the same of an
// open file; FolderSync: putting a folder's entries on disk after a rename.
enum class FileCall {
    Open,
    Read,
    Write,
    Sync,
    Close,
    Rename,
    Remove,
    Attributes,
    Stat,
    Fstat,
    FolderSync
};
constexpr std::size_t fileCallKinds = 11;

struct FaultPlan {
    bool armed = false;
    FileCall kind = FileCall::Open;
    long failAt = 0;                           // the 1-based call of that kind that fails
    std::array<long, fileCallKinds> counts{};  // calls of each kind seen since arming
    bool fired = false;
    long endAt = 0;     // the 1-based call of any kind at which the process ends; 0 never
    long allCalls = 0;  // calls of any kind seen since arming
};

// The process's plan. Tests arm it through FaultInjection below.
FaultPlan& faultPlan();

// True when this call of `kind` is to fail (counts it). Called by the platform layer only.
bool injectFault(FileCall kind);

// Arms the plan for its lifetime: the `failAt`th call of `kind` fails. `failAt` 0 fails none
// and only counts, which tells a test how many calls of each kind a run makes.
class FaultInjection {
public:
    FaultInjection(FileCall kind, long failAt);
    ~FaultInjection();
    FaultInjection(const FaultInjection&) = delete;
    FaultInjection& operator=(const FaultInjection&) = delete;

    long count(FileCall kind) const;
    bool fired() const;
};

// Arms the plan for its lifetime so that the process ends at its `endAt`th file call of any
// kind, before the call is made, as a kill does: at once, with status 137, nothing flushed and
// no handler run. For a test's child process; `endAt` 0 ends nothing and only counts.
class FaultEnd {
public:
    explicit FaultEnd(long endAt);
    ~FaultEnd();
    FaultEnd(const FaultEnd&) = delete;
    FaultEnd& operator=(const FaultEnd&) = delete;

    // The file calls of any kind seen since arming.
    long calls() const;
};

}  // namespace platform
