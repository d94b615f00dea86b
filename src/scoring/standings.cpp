#include "scoring/standings.h"

#include <algorithm>
#include <optional>

#include "formats/result_files.h"
#include "platform/files.h"
#include "records/race_files.h"
#include "scoring/driver_table.h"
#include "scoring/report_files.h"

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

bool buildDatabase(const korvant::DriverTable& race, StandingsOutcome& scored) {
    if (!platform::exists(korvant::databaseFileName)) {
        for (const korvant::DriverRecord& record : race) {
            scored.databaseLines.push_back(databaseLine(record));
        }
        scored.standings = race;
        return true;
    }
    std::vector<std::string> oldLines;
    if (!readTextLines(korvant::databaseFileName, databaseBufferSize, oldLines)) {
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
ScoringStatus writeScoredFiles(const korvant::SeasonState& state, const StandingsOutcome& scored) {
    const std::string reportName = korvant::standingsReportName(state.raceTag);
    const std::string databaseTemporary = korvant::databaseTempFileName;
    if (isReadOnly(korvant::databaseFileName)) {
        return ScoringStatus::DatabaseReadOnly;
    }
    if (!writeWhole(databaseTemporary, joined(scored.databaseLines), platform::FileMode::Text)) {
        return ScoringStatus::DatabaseTemporaryUnwritten;
    }
    if (!platform::writeWholeFile(reportName, standingsReportText(state, scored.standings),
                                  platform::FileMode::Text)) {
        platform::removeFile(databaseTemporary);
        return ScoringStatus::StandingsUnwritten;
    }
    if (!platform::replaceFile(databaseTemporary, korvant::databaseFileName)) {
        platform::removeFile(databaseTemporary);
        return ScoringStatus::DatabaseNotReplaced;
    }
    return ScoringStatus::Scored;
}

}  // namespace

ScoringStatus scoreRace(const korvant::SeasonState& state, korvant::DriverTable& drivers) {
    drivers.clear();
    std::vector<std::string> lines;
    if (!readTextLines(korvant::raceReportName(state.raceTag), resultBufferSize, lines)) {
        return ScoringStatus::RaceResultsMissing;
    }
    StandingsOutcome scored;
    if (!buildDatabase(scoreResultLines(lines), scored)) {
        return ScoringStatus::DatabaseUnreadable;
    }
    const ScoringStatus written = writeScoredFiles(state, scored);
    if (written == ScoringStatus::Scored) {
        drivers = std::move(scored.standings);
    }
    return written;
}

}  // namespace scoring
