#include "scoring/season_rules.h"

#include <algorithm>
#include <array>
#include <limits>

#include "formats/result_files.h"
#include "platform/text.h"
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

// The name a database line stands for: its name field (25 characters from column 8, cut at a
// pair of spaces) without the blanks around it. Empty for a line that names nobody.
std::string_view lineNameKey(std::string_view line) {
    std::string_view key = formats::databaseNameKey(line);
    while (!key.empty() && platform::isBlank(static_cast<unsigned char>(key.front()))) {
        key.remove_prefix(1);
    }
    while (!key.empty() && platform::isBlank(static_cast<unsigned char>(key.back()))) {
        key.remove_suffix(1);
    }
    return key;
}

// The name key a driver's own database line carries, so that a name longer than the field
// meets its line again as written.
std::string recordNameKey(const korvant::DriverRecord& record) {
    return std::string(lineNameKey(databaseLine(record)));
}

// The record a database line belongs to: the first, in table order, whose name is the line's
// name field exactly. A name inside another driver's name never takes that driver's line.
std::size_t recordOfLine(std::string_view line, const std::vector<std::string>& recordKeys) {
    const std::string_view key = lineNameKey(line);
    if (key.empty()) {
        return recordKeys.size();
    }
    return static_cast<std::size_t>(std::find(recordKeys.begin(), recordKeys.end(), key) -
                                    recordKeys.begin());
}

// a + b, or false when the season total leaves the 16 bits the database keeps.
bool addChecked(std::int16_t& a, std::int16_t b) {
    const int total = a + b;
    if (total > std::numeric_limits<std::int16_t>::max() ||
        total < std::numeric_limits<std::int16_t>::min()) {
        return false;
    }
    a = static_cast<std::int16_t>(total);
    return true;
}

// Adds a database line's season to a race record; false when a total does not fit.
bool addSeason(korvant::DriverRecord& record, const korvant::DriverRecord& season) {
    bool fits = addChecked(record.points, season.points);
    fits = addChecked(record.lcompl, season.lcompl) && fits;
    fits = addChecked(record.lled, season.lled) && fits;
    fits = addChecked(record.starts, season.starts) && fits;
    fits = addChecked(record.wins, season.wins) && fits;
    fits = addChecked(record.poles, season.poles) && fits;
    fits = addChecked(record.top5, season.top5) && fits;
    fits = addChecked(record.top10, season.top10) && fits;
    record.best = std::min(record.best, season.best);
    record.worst = std::max(record.worst, season.worst);
    return fits;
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

MergedDatabase mergeSeasonDatabase(const std::vector<std::string>& oldLines,
                                   const korvant::DriverTable& race) {
    std::vector<std::string> recordKeys;
    for (const korvant::DriverRecord& record : race) {
        recordKeys.push_back(recordNameKey(record));
    }
    korvant::DriverTable records = race;
    std::vector<bool> known(race.size(), false);
    MergedDatabase merged;
    for (const std::string& line : oldLines) {
        const std::size_t k = recordOfLine(line, recordKeys);
        if (k == records.size()) {
            merged.lines.push_back(line);
            continue;
        }
        known[k] = true;
        merged.totalsFit = addSeason(records[k], parseDatabaseLine(line)) && merged.totalsFit;
        merged.lines.push_back(databaseLine(records[k]));
    }
    // A last line without its line feed gets one, so that a newcomer starts a line of its own.
    if (!merged.lines.empty() && !merged.lines.back().empty() &&
        merged.lines.back().back() != '\n') {
        merged.lines.back() += '\n';
    }
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (!known[k]) {
            merged.lines.push_back(databaseLine(records[k]));
        }
    }
    return merged;
}

std::vector<std::string> mergeDatabase(const std::vector<std::string>& oldLines,
                                       const korvant::DriverTable& race) {
    return mergeSeasonDatabase(oldLines, race).lines;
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
