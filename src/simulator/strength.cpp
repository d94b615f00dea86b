/*
 * Varies each driver's ratings in the roster by one random percentage, and later puts the kept
 * roster back. Both directions only add steps to the caller's store::Transaction, so the roster
 * and its backup change on disk when the caller commits, not here. The backup's presence is the
 * state they share: while it exists, the roster counts as varied and is not varied again.
 */
#include "simulator/strength.h"

#include <algorithm>
#include <cstdio>

#include "formats/fields.h"
#include "formats/simulator_setup.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/season.h"
#include "screen/graphics.h"
#include "screen/panels.h"

namespace simulator {
namespace {

constexpr int ratingFloor = -99;  // the lowest value that still fits three characters

// Overwrites exactly ratingWidth characters, so the columns behind the field keep their place. The
// value must already fit three characters, which varyRating's clamp ensures; a longer text would
// be cut.
void writeField(std::string& line, std::size_t position, int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%3d", value);
    line.replace(position, formats::roster::ratingWidth, text, formats::roster::ratingWidth);
}

// The varied roster as text read in text mode: the header unchanged, every driver line
// varied. The host's error code when the roster cannot be read, else 0.
int variedRoster(const std::string& rosterPath, RatingRandom& random, std::string& varied) {
    platform::File source =
        platform::File::open(rosterPath, platform::OpenKind::Read, platform::FileMode::Text);
    if (!source) {
        return source.error();
    }
    std::string line;
    for (int number = 1; source.readLine(line, korvant::lineBufferSize); ++number) {
        if (number > formats::roster::headerLines) {
            // One draw serves the whole line, so a driver's ratings share one percentage; header
            // lines use up no draw.
            varyRatingLine(line, percentageFromDraw(random.next()));
        }
        varied += line;
    }
    return source.readFailed() ? source.error() : 0;
}

constexpr const char* notVaried = "The drivers' strength could not be varied:";
constexpr const char* notPutBack = "The roster backup could not be put back:";

}  // namespace

void reportRosterProblem(screen::Graphics& gfx, std::string_view what, std::string_view path,
                         int error) {
    const std::string outcome = "The drivers' roster was left as it is";
    screen::showMessageBox(
        gfx, "Error !!!", screen::red, what, path,
        error == 0 ? outcome : "Reason: " + platform::systemReason(error) + " - " + outcome,
        "Press any key to continue");
}

int RatingRandom::next() {
    // The generator relies on unsigned arithmetic wrapping at 2^32. From seed 1 the state becomes
    // 1103527590, and the draw taken from its upper bits is 16838.
    next_ = next_ * 1103515245u + 12345u;
    return static_cast<int>((next_ / 65536u) % 32768u);
}

int percentageFromDraw(int draw) {
    // Integer division gives eleven nearly equal steps: draw 0 gives 0 - 5 = -5, 16838 gives 5 - 5
    // = 0 and 32767 gives 10 - 5 = 5.
    return draw * 11 / 32768 - 5;
}

int varyRating(int value, std::size_t ratingIndex, int percentage) {
    // The division drops the fraction: 850 at 5 percent changes by 42, to 892, or to 808 at index
    // 4 or 5. Small ratings can stay as they are, since 5 percent of 19 gives 0.
    const int change = value * percentage / 100;
    const bool lowered = ratingIndex == 4 || ratingIndex == 5;
    const int varied = lowered ? value - change : value + change;
    return std::clamp(varied, ratingFloor, formats::roster::ratingMax);
}

void varyRatingLine(std::string& line, int percentage) {
    const std::size_t end = formats::withoutLineEnd(line).size();
    for (std::size_t i = 0; i < formats::roster::ratingPositions.size(); ++i) {
        const std::size_t position = formats::roster::ratingPositions[i];
        // The first field reaching past the line's end stops the loop, so a short line is never
        // lengthened.
        if (position + formats::roster::ratingWidth > end) {
            break;
        }
        const auto value = static_cast<int>(platform::parseDecimal(
            std::string_view(line).substr(position, formats::roster::ratingWidth)));
        writeField(line, position, varyRating(value, i, percentage));
    }
}

std::string rosterBackupPath(std::string_view rosterPath) {
    return platform::withExtension(rosterPath, ".rnd");
}

void varyDriverStrengths(screen::Graphics& gfx, korvant::Context& ctx, store::Transaction& change,
                         formats::SessionRecord& putBack) {
    RatingRandom random(static_cast<std::uint32_t>(ctx.clock.seconds()));
    const std::string& rosterPath = ctx.state.rosterPath;
    const std::string backupPath = rosterBackupPath(rosterPath);
    const platform::FileAnswer backup = platform::fileExists(backupPath);
    // Varying again would compound the change and store an already varied roster as the backup,
    // losing the original ratings.
    if (backup.yes()) {
        return;  // still varied from an unfinished race: keep those ratings
    }
    if (backup.unknown()) {
        // Whether the roster is still varied cannot be told: nothing is changed.
        reportRosterProblem(gfx, notVaried, backupPath, backup.error());
        return;
    }
    const platform::FileContents original = platform::wholeFile(rosterPath);
    if (!original.yes()) {
        reportRosterProblem(gfx, notVaried, rosterPath, original.error());
        return;
    }
    const platform::FileAttributes noted = platform::attributesOf(rosterPath);
    if (!noted.yes()) {
        reportRosterProblem(gfx, notVaried, rosterPath, noted.error());
        return;
    }
    std::string varied;
    if (const int error = variedRoster(rosterPath, random, varied); error != 0) {
        reportRosterProblem(gfx, notVaried, rosterPath, error);
        return;
    }
    // The backup is a copy of the roster, and the varied roster replaces it in the same change,
    // so the roster is never missing.
    const bool rosterReadOnly = (noted.bits() & platform::attrReadOnly) != 0;
    change.write(backupPath, original.bytes(), platform::FileMode::Binary,
                 {.readOnly = rosterReadOnly});
    // The roster may be read-only already, as restoreDriverStrengths leaves it; without
    // overReadOnly the transaction would refuse the change with EACCES.
    change.write(rosterPath, varied, platform::FileMode::Text,
                 {.readOnly = true, .overReadOnly = true});
    // The read-only state noted earlier goes in here, because the write above sets the mark
    // whatever it was before.
    putBack.files.push_back(
        {formats::PutBackFile::Kind::Whole, rosterPath, rosterReadOnly, original.bytes()});
    putBack.files.push_back({formats::PutBackFile::Kind::Absent, backupPath, false, {}});
}

bool restoreDriverStrengths(screen::Graphics& gfx, korvant::Context& ctx,
                            store::Transaction& change) {
    const std::string& rosterPath = ctx.state.rosterPath;
    const std::string backupPath = rosterBackupPath(rosterPath);
    const platform::FileContents backup = platform::wholeFile(backupPath);
    if (backup.no()) {
        reportRosterProblem(gfx, "Following file (roster backup) was not found:", backupPath);
        return false;
    }
    if (backup.unknown()) {
        reportRosterProblem(gfx, notPutBack, backupPath, backup.error());
        return false;
    }
    // The roster takes the backup's bytes, read-only, and the backup goes, in one change.
    change.write(rosterPath, backup.bytes(), platform::FileMode::Binary,
                 {.readOnly = true, .overReadOnly = true});
    // The backup may carry the read-only mark taken over from the roster, so the removal has to be
    // allowed over it.
    change.remove(backupPath, true);
    return true;
}

}  // namespace simulator
