/*
 * Turns a calendar day into a file time at local noon, leaving mktime to settle daylight saving;
 * noon keeps the date well away from midnight.
 */
#include "new_season_fixture.h"

#include <chrono>
#include <ctime>

namespace season_test {

std::filesystem::file_time_type localNoon(int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&local));
    return std::filesystem::file_time_type::clock::from_sys(moment);
}

}  // namespace season_test
