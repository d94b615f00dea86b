#pragma once
// The stand-in simulator's field of cars: the drivers of the car set's roster, the options
// block it runs with, and lap times that follow the drivers' ratings.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// The C library's rand() recurrence, local to one run.
class Random {
public:
    explicit Random(std::uint32_t seed) : next_(seed) {}
    int next();  // 0 to 32767
    int below(int limit) { return next() % limit; }

private:
    std::uint32_t next_;
};

struct Driver {
    std::string name;  // as the roster reader gives it: underscores turned into spaces
    int carNumber = 0;
    int rating = 0;  // mean of the eight ratings, 0 to 999
};

// The bytes of gameopts.cfg's block as read (fewer when the file is shorter); nothing when
// the file cannot be read.
std::optional<std::vector<std::uint8_t>> readOptionsBlock();

// The roster's drivers, the player first; at most carCount of them when it is 1 or more.
std::vector<Driver> loadField(int carCount);

// A driver's clean lap in thousandths of a second: faster for higher ratings and, for the
// computer drivers, for a higher strength.
int baseLapTime(const Driver& driver, bool computerDriver, int strength);

// Miles per hour over the stand-in's 2.5-mile lap.
double lapSpeed(int lapTimeMs);

}  // namespace standin
