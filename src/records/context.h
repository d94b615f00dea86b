#pragma once
// The context object of one run of korvant: the records the whole run shares, created by the
// entry and passed by reference, so that a test builds a fresh one per case.
#include "platform/clock.h"
#include "platform/files.h"
#include "records/drivers.h"
#include "records/season.h"

namespace korvant {

// Everything one run of korvant keeps, created by the entry and passed by reference. The
// screen is not part of it: the steps that draw are given the graphics.
struct Context {
    explicit Context(platform::Clock& clockRef) : clock(clockRef) {}

    platform::Clock& clock;
    SeasonState state;
    DriverTable drivers;          // the main driver table, its records all in use
    DriverTable qualifyingOrder;  // the grid order of the last qualifying computation
    platform::File stateFile;     // korvant.ini, open from start-up to the calendar check
};

}  // namespace korvant
