// A qualifying report NNqual_r.stn as the input, as the season page reads it from a season
// folder: its lines in the page's reads, then the report's reader. A grid it accepts has a
// position, a name of at most 29 characters and its values on every row, and the reader gives
// the same grid whether the lines keep their line feeds or not.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/fields.h"
#include "formats/result_files.h"
#include "platform/files.h"
#include "support/scratch_folder.h"

namespace {

constexpr const char* reportPath = "03qual_r.stn";

// The report's lines in reads of 149 characters, each with and without its line end.
void readLines(std::vector<std::string>& withEnds, std::vector<std::string>& withoutEnds) {
    platform::File file =
        platform::File::open(reportPath, platform::OpenKind::Read, platform::FileMode::Text);
    std::string line;
    while (file && file.readLine(line, formats::reportLineBufferSize)) {
        withEnds.push_back(line);
        withoutEnds.emplace_back(formats::withoutLineEnd(line));
    }
}

void requireSameGrid(const std::optional<formats::GridReport>& a,
                     const std::optional<formats::GridReport>& b) {
    fuzzing::require(a.has_value() == b.has_value(), "line feeds do not decide what is a report");
    if (!a) {
        return;
    }
    fuzzing::require(a->speedMode == b->speedMode && a->rows.size() == b->rows.size(),
                     "line feeds change neither the mode nor the rows");
    for (std::size_t i = 0; i < a->rows.size(); ++i) {
        const formats::GridReportRow& x = a->rows[i];
        const formats::GridReportRow& y = b->rows[i];
        fuzzing::require(
            x.position == y.position && x.name == y.name && x.speed == y.speed && x.time == y.time,
            "line feeds change no row");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::freshScratchFolder();
    fuzzing::writeScratchFile(reportPath, fuzzing::asText(data, size));
    std::vector<std::string> withEnds;
    std::vector<std::string> withoutEnds;
    readLines(withEnds, withoutEnds);
    const std::optional<formats::GridReport> grid = formats::parseGridReport(withoutEnds);
    requireSameGrid(grid, formats::parseGridReport(withEnds));
    if (grid) {
        fuzzing::require(!grid->rows.empty(), "a report has a grid");
        for (const formats::GridReportRow& row : grid->rows) {
            fuzzing::require(row.position >= 1, "a grid row has a position");
            fuzzing::require(!row.name.empty() && row.name.size() <= 29, "a row's name fits");
            fuzzing::require(!row.time.empty(), "a grid row has a time");
            fuzzing::require(row.speed.empty() != grid->speedMode, "speeds in speed mode only");
        }
    }
    return 0;
}
