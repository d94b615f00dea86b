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

void writeField(std::string& line, std::size_t position, int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%3d", value);
    line.replace(position, formats::roster::ratingWidth, text, formats::roster::ratingWidth);
}

// Writes the varied roster under a temporary name: the header unchanged, every driver line
// varied. Not yet in the roster's place; the host's error code when the roster cannot be read
// or the copy written, else 0.
int writeVariedRoster(const std::string& rosterPath, platform::NewFile& varied,
                      RatingRandom& random) {
    platform::File source =
        platform::File::open(rosterPath, platform::OpenKind::Read, platform::FileMode::Text);
    if (!source) {
        return source.error();
    }
    varied = platform::NewFile::create(rosterPath, platform::FileMode::Text);
    if (!varied) {
        return varied.error();
    }
    std::string line;
    for (int number = 1; source.readLine(line, korvant::lineBufferSize); ++number) {
        if (number > formats::roster::headerLines) {
            varyRatingLine(line, percentageFromDraw(random.next()));
        }
        if (!varied.write(line)) {
            return varied.error();
        }
    }
    return source.readFailed() ? source.error() : 0;
}

// Removes a backup written for a variation that could not be put in place, so that the
// roster does not count as varied.
void dropBackup(const std::string& backupPath) {
    platform::setAttributes(backupPath, platform::attrArchive);
    platform::removeFile(backupPath);
}

// The box of a failure; `error`, when not 0, is the host's error code, whose reason is shown.
void reportRosterProblem(screen::Graphics& gfx, std::string_view what, std::string_view path,
                         int error = 0) {
    const std::string outcome = "The drivers' roster was left as it is";
    screen::showMessageBox(
        gfx, "Error !!!", screen::red, what, path,
        error == 0 ? outcome : "Reason: " + platform::systemReason(error) + " - " + outcome,
        "Press any key to continue");
}

constexpr const char* notVaried = "The drivers' strength could not be varied:";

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
    return std::clamp(varied, ratingFloor, formats::roster::ratingMax);
}

void varyRatingLine(std::string& line, int percentage) {
    const std::size_t end = formats::withoutLineEnd(line).size();
    for (std::size_t i = 0; i < formats::roster::ratingPositions.size(); ++i) {
        const std::size_t position = formats::roster::ratingPositions[i];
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

void varyDriverStrengths(screen::Graphics& gfx, korvant::Context& ctx) {
    RatingRandom random(static_cast<std::uint32_t>(ctx.clock.seconds()));
    const std::string& rosterPath = ctx.state.rosterPath;
    const std::string backupPath = rosterBackupPath(rosterPath);
    const platform::FileAnswer backup = platform::fileExists(backupPath);
    if (backup.yes()) {
        return;  // still varied from an unfinished race: keep those ratings
    }
    if (backup.unknown()) {
        // Whether the roster is still varied cannot be told: nothing is changed.
        reportRosterProblem(gfx, notVaried, backupPath, backup.error());
        return;
    }
    // The roster is never missing: the backup is a copy of it, and the varied roster replaces
    // it in one step once both are on disk.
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
    platform::NewFile varied;
    if (const int error = writeVariedRoster(rosterPath, varied, random); error != 0) {
        reportRosterProblem(gfx, notVaried, rosterPath, error);
        return;
    }
    const bool backupReadOnly = (noted.bits() & platform::attrReadOnly) != 0;
    if (const platform::FileStatus written = platform::writeWholeFile(
            backupPath, original.bytes(), platform::FileMode::Binary, {.readOnly = backupReadOnly});
        !written) {
        reportRosterProblem(gfx, notVaried, backupPath, written.error());
        return;
    }
    if (const platform::FileStatus committed =
            varied.commit({.readOnly = true, .overReadOnly = true});
        !committed) {
        dropBackup(backupPath);
        reportRosterProblem(gfx, notVaried, rosterPath, committed.error());
    }
}

void restoreDriverStrengths(screen::Graphics& gfx, korvant::Context& ctx) {
    const std::string& rosterPath = ctx.state.rosterPath;
    const std::string backupPath = rosterBackupPath(rosterPath);
    constexpr const char* notPutBack = "The roster backup could not be put back:";
    const platform::FileAnswer backup = platform::fileExists(backupPath);
    if (backup.no()) {
        reportRosterProblem(gfx, "Following file (roster backup) was not found:", backupPath);
        return;
    }
    if (backup.unknown()) {
        reportRosterProblem(gfx, notPutBack, backupPath, backup.error());
        return;
    }
    // The backup takes the roster's attributes and read-only before it is renamed over the
    // roster, so the roster is never writable on the way. A roster that is missing gets the
    // backup with the archive attribute.
    const platform::FileAttributes noted = platform::attributesOf(rosterPath);
    if (noted.unknown()) {
        reportRosterProblem(gfx, notPutBack, rosterPath, noted.error());
        return;
    }
    const unsigned attributes = noted.yes() ? noted.bits() : platform::attrArchive;
    platform::FileStatus status =
        platform::setAttributes(backupPath, attributes | platform::attrReadOnly);
    if (status) {
        status = platform::replaceFile(backupPath, rosterPath, true);
    }
    if (!status) {
        reportRosterProblem(gfx, notPutBack, backupPath, status.error());
    }
}

}  // namespace simulator
