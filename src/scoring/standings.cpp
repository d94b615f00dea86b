#include "scoring/standings.h"

#include <algorithm>
#include <utility>

#include "formats/result_files.h"
#include "formats/text_lines.h"
#include "platform/files.h"
#include "records/race_files.h"
#include "scoring/driver_table.h"
#include "scoring/season_rules.h"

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

ScoringResult failure(ScoringStatus status, int error) {
    return ScoringResult{status, error};
}

// The captured results as korvant reads them, up to the last line the scoring uses (the
// driverTableSize-th result line that names a driver): nothing after it is read.
struct RaceLines {
    ScoringResult result;  // Scored when they were read
    std::vector<std::string> lines;
    bool holdsNul = false;  // a NUL byte: no text the simulator wrote
};

RaceLines readRaceLines(const std::string& path) {
    RaceLines race;
    platform::File file =
        platform::File::open(path, platform::OpenKind::Read, platform::FileMode::Text);
    if (!file) {
        race.result = platform::meansMissing(file.error())
                          ? failure(ScoringStatus::RaceResultsMissing, 0)
                          : failure(ScoringStatus::RaceResultsUnreadable, file.error());
        return race;
    }
    std::size_t scored = 0;
    std::string line;
    while (scored < korvant::driverTableSize && file.readLine(line, resultBufferSize)) {
        race.holdsNul = race.holdsNul || line.find('\0') != std::string::npos;
        scored += isScoredLine(line) ? 1 : 0;
        race.lines.push_back(line);
    }
    if (file.readFailed()) {
        race.result = failure(ScoringStatus::RaceResultsUnreadable, file.error());
    }
    return race;
}

ScoringResult buildDatabase(const std::string& databasePath, const korvant::DriverTable& race,
                            StandingsOutcome& scored) {
    const platform::FileAnswer found = platform::fileExists(databasePath);
    if (found.unknown()) {
        // Never the first race: the database may hold the whole season.
        return failure(ScoringStatus::DatabaseUnexamined, found.error());
    }
    if (found.no()) {
        for (const korvant::DriverRecord& record : race) {
            scored.databaseLines.push_back(databaseLine(record));
        }
        scored.standings = race;
        return {};
    }
    const formats::TextLines old = formats::readTextLines(databasePath, databaseBufferSize);
    if (old.status != formats::TextLines::Status::Read) {
        return failure(ScoringStatus::DatabaseUnreadable, old.error);
    }
    MergedDatabase merged = mergeSeasonDatabase(old.lines, race);
    if (!merged.totalsFit) {
        return failure(ScoringStatus::DatabaseTotalsOverflow, 0);
    }
    scored.databaseLines = std::move(merged.lines);
    scored.standings = tableFromDatabase(scored.databaseLines);
    sortByPoints(scored.standings, 0, scored.standings.size());
    return {};
}

// A read-only korvant.pts is not to be replaced: refused before anything is written.
ScoringResult checkDatabaseWritable(const std::string& databasePath) {
    const platform::FileAttributes attributes = platform::attributesOf(databasePath);
    if (attributes.unknown()) {
        return failure(ScoringStatus::DatabaseUnexamined, attributes.error());
    }
    if (attributes.yes() && (attributes.bits() & platform::attrReadOnly) != 0) {
        return failure(ScoringStatus::DatabaseReadOnly, 0);
    }
    return {};
}

// The new database and the new NNstand.stn are written whole first; then the report replaces
// the old one and the database replaces korvant.pts last, so that a failure at any step leaves
// the database as it was and scoring the race again gives the same result.
ScoringResult writeScoredFiles(const korvant::SeasonState& state, const RaceOutcome& scored,
                               const std::optional<std::string>& leagueReport) {
    const std::string reportName =
        korvant::ownFile(state, korvant::standingsReportName(state.raceTag));
    platform::NewFile database = platform::NewFile::create(
        korvant::ownFile(state, korvant::databaseFileName), platform::FileMode::Text);
    if (!database || !database.write(scored.databaseText)) {
        return failure(ScoringStatus::DatabaseTemporaryUnwritten, database.error());
    }
    if (const platform::FileStatus written = platform::writeWholeFile(
            reportName, leagueReport.value_or(scored.standingsText), platform::FileMode::Text);
        !written) {
        return failure(ScoringStatus::StandingsUnwritten, written.error());
    }
    if (const platform::FileStatus replaced = database.commit(); !replaced) {
        return failure(ScoringStatus::DatabaseNotReplaced, replaced.error());
    }
    return {};
}

}  // namespace

RaceOutcome scoreRaceOutcome(const korvant::SeasonState& state) {
    RaceOutcome outcome;
    const RaceLines race =
        readRaceLines(korvant::ownFile(state, korvant::raceReportName(state.raceTag)));
    if (race.result.status != ScoringStatus::Scored) {
        outcome.result = race.result;
        return outcome;
    }
    const korvant::DriverTable raceTable =
        race.holdsNul ? korvant::DriverTable{} : scoreResultLines(race.lines);
    if (raceTable.empty()) {
        outcome.result = failure(ScoringStatus::RaceResultsEmpty, 0);  // nothing is written
        return outcome;
    }
    StandingsOutcome scored;
    const std::string databasePath = korvant::ownFile(state, korvant::databaseFileName);
    outcome.result = buildDatabase(databasePath, raceTable, scored);
    if (outcome.result.status == ScoringStatus::Scored) {
        outcome.result = checkDatabaseWritable(databasePath);
    }
    if (outcome.result.status != ScoringStatus::Scored) {
        return outcome;
    }
    outcome.databaseText = joined(scored.databaseLines);
    outcome.standingsText = standingsReportText(state, scored.standings);
    outcome.standings = std::move(scored.standings);
    return outcome;
}

ScoringResult scoreRaceFiles(const korvant::SeasonState& state, korvant::DriverTable& drivers,
                             const std::optional<std::string>& leagueReport) {
    drivers.clear();
    RaceOutcome scored = scoreRaceOutcome(state);
    if (scored.result.status != ScoringStatus::Scored) {
        return scored.result;
    }
    const ScoringResult written = writeScoredFiles(state, scored, leagueReport);
    if (written.status == ScoringStatus::Scored) {
        drivers = std::move(scored.standings);
    }
    return written;
}

ScoringStatus scoreRace(const korvant::SeasonState& state, korvant::DriverTable& drivers) {
    return scoreRaceFiles(state, drivers).status;
}

}  // namespace scoring
