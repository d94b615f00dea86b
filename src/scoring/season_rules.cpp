#include "scoring/season_rules.h"

#include <algorithm>
#include <array>

#include "formats/result_files.h"
#include "scoring/driver_table.h"
#include "scoring/report_text.h"

namespace scoring {
namespace {

// Points by the index of the result line.
constexpr std::array<int, 12> pointsTable = {20, 16, 14, 12, 10, 8, 6, 5, 4, 3, 2, 1};

std::int16_t sum(std::int16_t a, std::int16_t b) {
    return static_cast<std::int16_t>(a + b);
}

korvant::DriverRecord recordFromResultLine(std::string_view line, std::size_t k) {
    const formats::ResultLine fields = formats::parseResultLine(line);
    korvant::DriverRecord record;
    record.finishPos = fields.finishPos;
    if (record.finishPos == 1) {
        record.wins = 1;
    }
    record.carNumber = fields.carNumber;
    record.name = fields.name;
    record.points = static_cast<std::int16_t>(pointsForIndex(k));
    record.lled = fields.lapsLed;
    record.lcompl = fields.lapsCompleted;
    if (fields.startPos == 1) {
        record.poles = 1;
        record.points = sum(record.points, 1);
    }
    record.starts = 1;
    record.top5 = record.finishPos >= 1 && record.finishPos <= 5 ? 1 : 0;
    record.top10 = record.finishPos >= 1 && record.finishPos <= 10 ? 1 : 0;
    record.best = record.finishPos;
    record.worst = record.finishPos;
    return record;
}

// True when a result line names a driver: a blank name is no driver of the race.
bool isDriverLine(std::string_view line) {
    const std::string name = formats::parseResultLine(line).name;
    return name.find_first_not_of(" \t\n\r\f\v") != std::string::npos;
}

// A race's record and the index of the result line it came from, which travels with it
// through the sorts.
struct ScoredLine {
    korvant::DriverRecord record;
    std::size_t line = 0;
};

// One point for the most laps led, to every driver who shares it (the table is sorted by
// laps led).
void giveLapsLedBonus(std::vector<ScoredLine>& table) {
    if (table.empty()) {
        return;
    }
    const std::int16_t most = table[0].record.lled;
    table[0].record.points = sum(table[0].record.points, 1);
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i].record.lled == most) {
            table[i].record.points = sum(table[i].record.points, 1);
        }
    }
}

// The record a database line belongs to in the first pass: the first whose name occurs in it.
const korvant::DriverRecord* firstNamedIn(std::string_view line, const korvant::DriverTable& race) {
    for (const korvant::DriverRecord& record : race) {
        if (contains(line, record.name)) {
            return &record;
        }
    }
    return nullptr;
}

// Adds a database line's season to a race record.
void addSeason(korvant::DriverRecord& record, const korvant::DriverRecord& season) {
    record.points = sum(record.points, season.points);
    record.lcompl = sum(record.lcompl, season.lcompl);
    record.lled = sum(record.lled, season.lled);
    record.starts = sum(record.starts, season.starts);
    record.wins = sum(record.wins, season.wins);
    record.poles = sum(record.poles, season.poles);
    record.top5 = sum(record.top5, season.top5);
    record.top10 = sum(record.top10, season.top10);
    record.best = std::min(record.best, season.best);
    record.worst = std::max(record.worst, season.worst);
}

// The second pass: a driver is in the database when the name text of one of its lines (25
// characters from column 8, cut at a pair of spaces) occurs in the driver's name. A line
// whose name text is empty names no driver.
bool inDatabase(const korvant::DriverRecord& record, const std::vector<std::string>& oldLines) {
    return std::any_of(oldLines.begin(), oldLines.end(), [&](const std::string& line) {
        const std::string_view key = formats::databaseNameKey(line);
        return !key.empty() && contains(record.name, key);
    });
}

}  // namespace

int pointsForIndex(std::size_t k) {
    return k < pointsTable.size() ? pointsTable[k] : 0;
}

bool isScoredLine(std::string_view line) {
    return formats::isResultLine(line) && isDriverLine(line);
}

ScoredRace scoreRaceLines(const std::vector<std::string>& lines) {
    std::vector<ScoredLine> scored;
    for (std::size_t i = 0; i < lines.size() && scored.size() < korvant::driverTableSize; ++i) {
        if (isScoredLine(lines[i])) {
            scored.push_back({recordFromResultLine(lines[i], scored.size()), i});
        }
    }
    sortStablyDownward(scored, 0, scored.size(),
                       [](const ScoredLine& entry) { return entry.record.lled; });
    giveLapsLedBonus(scored);
    sortStablyDownward(scored, 0, scored.size(),
                       [](const ScoredLine& entry) { return entry.record.points; });
    ScoredRace race;
    for (ScoredLine& entry : scored) {
        race.table.push_back(std::move(entry.record));
        race.lineOf.push_back(entry.line);
    }
    return race;
}

korvant::DriverTable scoreResultLines(const std::vector<std::string>& lines) {
    return scoreRaceLines(lines).table;
}

formats::DatabaseLine databaseEntry(const korvant::DriverRecord& r) {
    formats::DatabaseLine entry;
    entry.points = r.points;
    entry.carNumber = r.carNumber;
    entry.name = r.name;
    entry.lcompl = r.lcompl;
    entry.lled = r.lled;
    entry.starts = r.starts;
    entry.wins = r.wins;
    entry.poles = r.poles;
    entry.top5 = r.top5;
    entry.top10 = r.top10;
    entry.best = r.best;
    entry.worst = r.worst;
    return entry;
}

std::string databaseLine(const korvant::DriverRecord& record) {
    return formats::databaseLineText(databaseEntry(record));
}

korvant::DriverRecord parseDatabaseLine(std::string_view line) {
    const formats::DatabaseLine entry = formats::parseDatabaseLine(line);
    korvant::DriverRecord record;
    record.points = entry.points;
    record.carNumber = entry.carNumber;
    record.name = entry.name;
    record.lcompl = entry.lcompl;
    record.lled = entry.lled;
    record.starts = entry.starts;
    record.wins = entry.wins;
    record.poles = entry.poles;
    record.top5 = entry.top5;
    record.top10 = entry.top10;
    record.best = entry.best;
    record.worst = entry.worst;
    return record;
}

std::vector<std::string> mergeDatabase(const std::vector<std::string>& oldLines,
                                       const korvant::DriverTable& race) {
    korvant::DriverTable records = race;
    std::vector<std::string> merged;
    for (const std::string& line : oldLines) {
        const korvant::DriverRecord* named = firstNamedIn(line, race);
        if (named == nullptr) {
            merged.push_back(line);
            continue;
        }
        korvant::DriverRecord& record = records[static_cast<std::size_t>(named - race.data())];
        addSeason(record, parseDatabaseLine(line));
        merged.push_back(databaseLine(record));
    }
    // A last line without its line feed gets one, so that a newcomer starts a line of its own.
    if (!merged.empty() && !merged.back().empty() && merged.back().back() != '\n') {
        merged.back() += '\n';
    }
    // A newcomer is written as the first pass left its record.
    for (const korvant::DriverRecord& record : records) {
        if (!inDatabase(record, oldLines)) {
            merged.push_back(databaseLine(record));
        }
    }
    return merged;
}

formats::RaceTitle raceTitle(const korvant::SeasonState& state) {
    return {state.raceTag, state.race.eventName, state.race.trackName};
}

std::string standingsReportText(const korvant::SeasonState& state,
                                const korvant::DriverTable& table) {
    std::vector<formats::DatabaseLine> entries;
    for (const korvant::DriverRecord& record : table) {
        entries.push_back(databaseEntry(record));
    }
    return formats::standingsReportText(raceTitle(state), entries);
}

}  // namespace scoring
