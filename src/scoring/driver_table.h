#pragma once
// The driver table: loading the race's drivers from the car set's roster and the three
// exchange sorts, built with loops whose order of comparisons decides where equal keys land.
#include <cstddef>

#include "records/context.h"

namespace scoring {

// Fills ctx.drivers from drivers2.txt of the car set (the player first, line 10), at most
// the race's number of cars when it is 1 or more and at most driverTableSize records; sets
// ctx.driverCount. Each record's racesaveOffset is 821 + 81 x its index. The table then
// holds driverTableSize records, those past driverCount all zero.
void loadDriverTable(korvant::Context& ctx);

// Records first to end - 1 by points, highest first; equal points keep their order.
void sortByPoints(korvant::DriverTable& table, std::size_t first, std::size_t end);
// Records first to end - 1 by laps led, highest first; equal counts keep their order.
void sortByLapsLed(korvant::DriverTable& table, std::size_t first, std::size_t end);
// Records first to end - 1 into grid order: fastest time first in time mode (equal times
// keep their order), highest speed first in speed mode (equal speeds are exchanged).
void sortQualifyingOrder(korvant::DriverTable& table, std::size_t first, std::size_t end,
                         korvant::QualifyingMode mode);

}  // namespace scoring
