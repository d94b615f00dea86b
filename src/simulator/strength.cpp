#include "simulator/strength.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "formats/fields.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/roster_layout.h"
#include "records/season.h"
#include "screen/graphics.h"
#include "screen/panels.h"

namespace simulator {
namespace {

constexpr int ratingFloor = -99;  // the lowest value that still fits three characters

void writeField(std::string& line, std::size_t position, int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%3d", value);
    line.replace(position, roster::ratingWidth, text, roster::ratingWidth);
}

// Writes the varied roster under a temporary name: the header unchanged, every driver line
// varied. Not yet in the roster's place; false when the roster cannot be read or the copy
// written.
bool writeVariedRoster(const std::string& rosterPath, platform::NewFile& varied,
                       RatingRandom& random) {
    platform::File source =
        platform::File::open(rosterPath, platform::OpenKind::Read, platform::FileMode::Text);
    varied = platform::NewFile::create(rosterPath, platform::FileMode::Text);
    if (!source || !varied) {
        return false;
    }
    std::string line;
    for (int number = 1; source.readLine(line, korvant::lineBufferSize); ++number) {
        if (number > roster::headerLines) {
            varyRatingLine(line, percentageFromDraw(random.next()));
        }
        if (!varied.write(line)) {
            return false;
        }
    }
    return !source.readFailed();
}

// Removes a backup written for a variation that could not be put in place, so that the
// roster does not count as varied.
void dropBackup(const std::string& backupPath) {
    platform::setAttributes(backupPath, platform::attrArchive);
    platform::removeFile(backupPath);
}

void reportRosterProblem(korvant::Context& ctx, std::string_view what, std::string_view path) {
    screen::showMessageBox(ctx.gfx, "Error !!!", screen::red, what, path,
                           "The drivers' roster was left as it is", "Press any key to continue");
}

}  // namespace

int RatingRandom::next() {
    next_ = next_ * 1103515245u + 12345u;
    return static_cast<int>((next_ / 65536u) % 32768u);
}

int percentageFromDraw(int draw) {
    return draw * 11 / 32768 - 5;
}

int varyRating(int value, std::size_t ratingIndex, int percentage) {
    const int change = value * percentage / 100;
    const bool lowered = ratingIndex == 4 || ratingIndex == 5;
    const int varied = lowered ? value - change : value + change;
    return std::clamp(varied, ratingFloor, roster::ratingMax);
}

void varyRatingLine(std::string& line, int percentage) {
    const std::size_t end = formats::withoutLineEnd(line).size();
    for (std::size_t i = 0; i < roster::ratingPositions.size(); ++i) {
        const std::size_t position = roster::ratingPositions[i];
        if (position + roster::ratingWidth > end) {
            break;
        }
        const auto value = static_cast<int>(
            platform::parseDecimal(std::string_view(line).substr(position, roster::ratingWidth)));
        writeField(line, position, varyRating(value, i, percentage));
    }
}

std::string rosterBackupPath(std::string_view rosterPath) {
    return platform::withExtension(rosterPath, ".rnd");
}

void varyDriverStrengths(korvant::Context& ctx) {
    RatingRandom random(static_cast<std::uint32_t>(ctx.clock.seconds()));
    const std::string& rosterPath = ctx.state.rosterPath;
    const std::string backupPath = rosterBackupPath(rosterPath);
    if (platform::exists(backupPath)) {
        return;  // still varied from an unfinished race: keep those ratings
    }
    // The roster is never missing: the backup is a copy of it, and the varied roster replaces
    // it in one step once both are on disk.
    const std::optional<std::string> original = platform::readWholeFile(rosterPath);
    const std::optional<unsigned> noted = platform::getAttributes(rosterPath);
    platform::NewFile varied;
    if (!original || !noted || !writeVariedRoster(rosterPath, varied, random)) {
        reportRosterProblem(ctx, "The drivers' strength could not be varied:", rosterPath);
        return;
    }
    const bool backupReadOnly = (*noted & platform::attrReadOnly) != 0;
    if (!platform::writeWholeFile(backupPath, *original, platform::FileMode::Binary,
                                  {.readOnly = backupReadOnly})) {
        reportRosterProblem(ctx, "The drivers' strength could not be varied:", rosterPath);
        return;
    }
    if (!varied.commit({.readOnly = true, .overReadOnly = true})) {
        dropBackup(backupPath);
        reportRosterProblem(ctx, "The drivers' strength could not be varied:", rosterPath);
    }
}

void restoreDriverStrengths(korvant::Context& ctx) {
    const std::string& rosterPath = ctx.state.rosterPath;
    const std::string backupPath = rosterBackupPath(rosterPath);
    if (!platform::exists(backupPath)) {
        reportRosterProblem(ctx, "Following file (roster backup) was not found:", backupPath);
        return;
    }
    // The backup takes the roster's attributes and read-only before it is renamed over the
    // roster, so the roster is never writable on the way.
    const unsigned attributes = platform::getAttributes(rosterPath).value_or(platform::attrArchive);
    if (!platform::setAttributes(backupPath, attributes | platform::attrReadOnly) ||
        !platform::replaceFile(backupPath, rosterPath, true)) {
        reportRosterProblem(ctx, "The roster backup could not be put back:", backupPath);
    }
}

}  // namespace simulator
