/*
 * Builds the capture in a NewFile, header first and then the simulator's bytes in blocks, and
 * commits it only when the whole copy succeeded. Both files are opened in binary mode, so line
 * ends pass through unchanged.
 */
#include "scoring/race_capture.h"

#include <array>
#include <memory>

#include "formats/result_files.h"
#include "platform/files.h"
#include "records/race_files.h"
#include "scoring/season_rules.h"

namespace scoring {
namespace {

constexpr std::size_t copyBufferSize = 8192;

// Writes the header and then the simulator's file through one buffer, at any length.
bool writeCapture(platform::NewFile& target, std::string_view header, platform::File& source) {
    if (!target || !target.write(header)) {
        return false;
    }
    auto buffer = std::make_unique<std::array<char, copyBufferSize>>();
    for (;;) {
        const std::size_t count = source.read(buffer->data(), buffer->size());
        // A count of 0 means either the end of the file or a failed read; only readFailed tells
        // them apart.
        if (count == 0) {
            return !source.readFailed();
        }
        if (!target.write(buffer->data(), count)) {
            return false;
        }
    }
}

}  // namespace

CaptureStatus captureRaceResults(const korvant::SeasonState& state,
                                 std::string_view simResultsPath) {
    platform::File source =
        platform::File::open(simResultsPath, platform::OpenKind::Read, platform::FileMode::Binary);
    if (!source) {
        return CaptureStatus::SourceUnreadable;
    }
    const std::string name = korvant::ownFile(state, korvant::raceReportName(state.raceTag));
    platform::NewFile target = platform::NewFile::create(name, platform::FileMode::Binary);
    if (!writeCapture(target, formats::raceCaptureHeader(raceTitle(state)), source)) {
        target.discard();
        // writeCapture returns one false for both sides, so the source's own state decides which
        // one is blamed.
        return source.readFailed() ? CaptureStatus::SourceUnreadable : CaptureStatus::CopyUnwritten;
    }
    // Until this commit an existing report stays in place, so its failure also counts as an
    // unwritten copy.
    if (!target.commit()) {
        return CaptureStatus::CopyUnwritten;
    }
    return CaptureStatus::Stored;
}

}  // namespace scoring
