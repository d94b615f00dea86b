#include "scoring/standings.h"

#include <algorithm>
#include <optional>

#include "formats/result_files.h"
#include "platform/files.h"
#include "records/race_files.h"
#include "scoring/driver_table.h"
#include "scoring/report_files.h"
#include "screen/graphics.h"
#include "screen/panels.h"

namespace scoring {
namespace {

// Reads of the files: the capture and korvant.tmp in 149 characters, korvant.pts in 119.
constexpr std::size_t resultBufferSize = formats::reportLineBufferSize;
constexpr std::size_t databaseBufferSize = formats::databaseLineBufferSize;

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
    }
    return text;
}

// The table a database text gives when it is read back in 149-character reads, as the
// lines of korvant.tmp are.
korvant::DriverTable tableFromDatabase(const std::vector<std::string>& lines) {
    const std::string text = joined(lines);
    korvant::DriverTable table;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t lineEnd = rest.find('\n');
        const std::size_t length = std::min(
            lineEnd == std::string_view::npos ? rest.size() : lineEnd + 1, resultBufferSize - 1);
        table.push_back(parseDatabaseLine(rest.substr(0, length)));
        rest.remove_prefix(length);
    }
    return table;
}

// The outcome of scoring before anything is written: the standings table in its final order
// and the lines of the new database.
struct StandingsOutcome {
    korvant::DriverTable standings;
    std::vector<std::string> databaseLines;
};

bool buildDatabase(korvant::Context& ctx, const korvant::DriverTable& race,
                   StandingsOutcome& scored) {
    if (!platform::exists(korvant::databaseFileName)) {
        for (const korvant::DriverRecord& record : race) {
            scored.databaseLines.push_back(databaseLine(record));
        }
        scored.standings = race;
        return true;
    }
    std::vector<std::string> oldLines;
    if (!readTextLines(korvant::databaseFileName, databaseBufferSize, oldLines)) {
        showFileError(ctx, "The following file could not be read:", korvant::databaseFileName,
                      "The standings were not generated");
        return false;
    }
    scored.databaseLines = mergeDatabase(oldLines, race);
    scored.standings = tableFromDatabase(scored.databaseLines);
    sortByPoints(scored.standings, 0, scored.standings.size());
    return true;
}

bool isReadOnly(std::string_view path) {
    const std::optional<unsigned> attributes = platform::getAttributes(path);
    return attributes && (*attributes & platform::attrReadOnly) != 0;
}

// korvant.tmp and the new NNstand.stn are written whole first; then the report replaces the
// old one and korvant.tmp replaces korvant.pts last, so that a failure at any step leaves the
// database as it was and scoring the race again gives the same result.
bool writeScoredFiles(korvant::Context& ctx, const StandingsOutcome& scored) {
    constexpr const char* notGenerated =
        "The standings were not generated, 'korvant.pts' is unchanged";
    const std::string reportName = korvant::standingsReportName(ctx.state.raceTag);
    const std::string databaseTemporary = korvant::databaseTempFileName;
    if (isReadOnly(korvant::databaseFileName)) {
        showFileError(ctx, "The following file is read-only:", korvant::databaseFileName,
                      notGenerated);
        return false;
    }
    if (!writeWhole(databaseTemporary, joined(scored.databaseLines), platform::FileMode::Text)) {
        showFileError(ctx, "The following file could not be written:", databaseTemporary,
                      notGenerated);
        return false;
    }
    if (!platform::writeWholeFile(reportName, standingsReportText(ctx.state, scored.standings),
                                  platform::FileMode::Text)) {
        platform::removeFile(databaseTemporary);
        showFileError(ctx, "The following file could not be written:", reportName, notGenerated);
        return false;
    }
    if (!platform::replaceFile(databaseTemporary, korvant::databaseFileName)) {
        platform::removeFile(databaseTemporary);
        showFileError(ctx, "The following file could not be written:", korvant::databaseFileName,
                      "The season database was not updated");
        return false;
    }
    return true;
}

}  // namespace

int scoreRace(korvant::Context& ctx) {
    ctx.driverCount = 0;
    const std::string raceName = korvant::raceReportName(ctx.state.raceTag);
    std::vector<std::string> lines;
    if (!readTextLines(raceName, resultBufferSize, lines)) {
        screen::showMessageBox(ctx.gfx, "Error !!!", screen::red,
                               "Following file (Race results) was not found:", raceName,
                               "Probably Race yet to be run !!!!", "Press any key to continue");
        return 1;
    }
    StandingsOutcome scored;
    if (!buildDatabase(ctx, scoreResultLines(lines), scored) || !writeScoredFiles(ctx, scored)) {
        return 1;
    }
    ctx.driverCount = scored.standings.size();
    ctx.drivers = std::move(scored.standings);
    if (ctx.drivers.size() < korvant::driverTableSize) {
        ctx.drivers.resize(korvant::driverTableSize);
    }
    return 0;
}

}  // namespace scoring
