#pragma once
// The driver table: loading the race's drivers from the car set's roster and the three
// exchange sorts, built with loops whose order of comparisons decides where equal keys land.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "records/drivers.h"
#include "records/season.h"

namespace scoring {

// The race's drivers from drivers2.txt of the car set (state.carSetFolder; the player first,
// line 10), at most the race's number of cars when it is 1 or more and at most
// driverTableSize records, each starting from zero. Each record's racesaveOffset is
// 821 + 81 x its index. Empty when the roster cannot be opened.
korvant::DriverTable loadDriverTable(const korvant::SeasonState& state);

// The exchange loops of the sorts, over a table of any item (a record, or a record with what
// travels with it); the order of comparisons decides where equal keys land.
// Points: repeat end - first passes; in each, for j from first up to end - 2, exchange j and
// j + 1 when `less(j, j + 1)`.
template <typename Item, typename Less>
void sortPassesUpward(std::vector<Item>& items, std::size_t first, std::size_t end, Less less) {
    for (std::size_t pass = first; pass < end; ++pass) {
        for (std::size_t j = first; j + 1 < end; ++j) {
            if (less(items[j], items[j + 1])) {
                std::swap(items[j], items[j + 1]);
            }
        }
    }
}
// Laps led and grid: for each p, j runs down from end - 1 to p + 1 and exchanges j - 1 and j
// when `exchange(j - 1, j)`.
template <typename Item, typename Exchange>
void sortDownward(std::vector<Item>& items, std::size_t first, std::size_t end, Exchange exchange) {
    for (std::size_t p = first; p + 1 < end; ++p) {
        for (std::size_t j = end - 1; j > p; --j) {
            if (exchange(items[j - 1], items[j])) {
                std::swap(items[j - 1], items[j]);
            }
        }
    }
}

// Items first to end - 1 by a key, highest first, equal keys in the order they had: the order
// both exchange loops give for a key compared with "<" (they never exchange equal keys), in
// n log n steps rather than their n squared, so that a database of any size sorts at once.
template <typename Item, typename Key>
void sortStablyDownward(std::vector<Item>& items, std::size_t first, std::size_t end, Key key) {
    if (first >= end || end > items.size()) {
        return;
    }
    const auto begin = items.begin() + static_cast<std::ptrdiff_t>(first);
    std::stable_sort(begin, items.begin() + static_cast<std::ptrdiff_t>(end),
                     [&](const Item& a, const Item& b) { return key(b) < key(a); });
}

// Records first to end - 1 by points, highest first; equal points keep their order.
void sortByPoints(korvant::DriverTable& table, std::size_t first, std::size_t end);
// Records first to end - 1 by laps led, highest first; equal counts keep their order.
void sortByLapsLed(korvant::DriverTable& table, std::size_t first, std::size_t end);
// Records first to end - 1 into grid order: fastest time first in time mode (equal times
// keep their order), highest speed first in speed mode (equal speeds are exchanged).
void sortQualifyingOrder(korvant::DriverTable& table, std::size_t first, std::size_t end,
                         korvant::QualifyingMode mode);

}  // namespace scoring
