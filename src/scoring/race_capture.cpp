#include "scoring/race_capture.h"

#include <array>
#include <memory>

#include "formats/result_files.h"
#include "platform/files.h"
#include "records/race_files.h"
#include "scoring/report_files.h"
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
        if (count == 0) {
            return !source.readFailed();
        }
        if (!target.write(buffer->data(), count)) {
            return false;
        }
    }
}

}  // namespace

bool captureRaceResults(korvant::Context& ctx, std::string_view simResultsPath) {
    platform::File source =
        platform::File::open(simResultsPath, platform::OpenKind::Read, platform::FileMode::Binary);
    if (!source) {
        showFileError(ctx, "Following file (Race results) could not be read:", simResultsPath,
                      "The race results were not stored");
        return false;
    }
    const std::string name = korvant::raceReportName(ctx.state.raceTag);
    platform::NewFile target = platform::NewFile::create(name, platform::FileMode::Binary);
    if (!writeCapture(target, formats::raceCaptureHeader(raceTitle(ctx.state)), source)) {
        target.discard();
        showFileError(ctx,
                      source.readFailed() ? "Following file (Race results) could not be read:"
                                          : "The following file could not be written:",
                      source.readFailed() ? simResultsPath : std::string_view(name),
                      "The race results were not stored");
        return false;
    }
    if (!target.commit()) {
        showFileError(ctx, "The following file could not be written:", name,
                      "The race results were not stored");
        return false;
    }
    return true;
}

}  // namespace scoring
