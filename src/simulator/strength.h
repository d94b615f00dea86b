#pragma once
// Varying the computer drivers' ratings in the roster around a race, with the roster as it
// was kept beside it in drivers2.rnd until the race has produced its results.
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/session_record.h"
#include "records/context.h"
#include "screen/graphics.h"
#include "store/transaction.h"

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

// The box of a roster that could not be varied or put back: `what`, the file and, when `error`
// is not 0, the system's reason.
void reportRosterProblem(screen::Graphics& gfx, std::string_view what, std::string_view path,
                         int error = 0);

// Adds the backup (the roster as it is) and the varied roster to `change`, unless the backup
// exists, and the roster's and the backup's state before it to `putBack`. A roster that cannot
// be read is told in a box and nothing is added.
void varyDriverStrengths(screen::Graphics& gfx, korvant::Context& ctx, store::Transaction& change,
                         formats::SessionRecord& putBack);

// Adds the backup put back in the roster's place, read-only, and the backup's removal to
// `change`. A backup that is missing or cannot be read is told in a box and nothing is added
// (false).
bool restoreDriverStrengths(screen::Graphics& gfx, korvant::Context& ctx,
                            store::Transaction& change);

}  // namespace simulator
