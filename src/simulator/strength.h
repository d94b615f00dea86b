#pragma once
// Varying the computer drivers' ratings in the roster around a race, with the roster as it
// was kept beside it in drivers2.rnd until the race has produced its results.
#include <cstdint>
#include <string>
#include <string_view>

#include "records/context.h"
#include "screen/graphics.h"

namespace simulator {

// A small linear congruential generator yielding 0 to 32767, as the C library's rand().
class RatingRandom {
public:
    explicit RatingRandom(std::uint32_t seed) : next_(seed) {}
    int next();

private:
    std::uint32_t next_;
};

// The percentage of one line, -5 to +5, from a draw of 0 to 32767.
int percentageFromDraw(int draw);

// One rating varied by r percent: ratings 5 and 6 (index 4 and 5) go down for a positive r,
// the others up; 999 is the ceiling.
int varyRating(int value, std::size_t ratingIndex, int percentage);

// Varies the rating fields of one roster line in place. Only fields that lie wholly before
// the line's end (its line feed excluded) are read and rewritten; nothing else changes.
void varyRatingLine(std::string& line, int percentage);

// The backup path: the roster path with its extension "txt" replaced by "rnd".
std::string rosterBackupPath(std::string_view rosterPath);

// Moves the roster to its backup and writes a varied roster, unless the backup exists.
void varyDriverStrengths(screen::Graphics& gfx, korvant::Context& ctx);

// Puts the backup back in the roster's place, read-only.
void restoreDriverStrengths(screen::Graphics& gfx, korvant::Context& ctx);

}  // namespace simulator
