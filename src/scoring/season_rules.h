#pragma once
// The season's scoring rules as pure functions over lines and records: which lines are result
// lines, points by line index and the bonuses, the season database line and its merge, and
// the standings report text. korvant's scoring applies them to its files; every program that
// replays a season (the season page) uses the same ones.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/result_files.h"
#include "records/drivers.h"
#include "records/season.h"

namespace scoring {

// The points of the result line with index k among the result lines (0 past the table).
int pointsForIndex(std::size_t k);

// True for a result line that is scored: one whose driver name is not blank.
bool isScoredLine(std::string_view line);

// The records of one race from its result lines (any other lines are skipped, and so are
// result lines with a blank driver name), at most driverTableSize of them (the first ones),
// with points, pole and laps-led bonuses given and sorted by points, as the scoring's steps 2
// to 4 do; lineOf[i] is the index in `lines` of the result line that record i came from.
struct ScoredRace {
    korvant::DriverTable table;
    std::vector<std::size_t> lineOf;
};
ScoredRace scoreRaceLines(const std::vector<std::string>& lines);
// The same records alone.
korvant::DriverTable scoreResultLines(const std::vector<std::string>& lines);

// A record's fields as a database line holds them.
formats::DatabaseLine databaseEntry(const korvant::DriverRecord& record);
// One database line (with its line feed), and a record read back from one.
std::string databaseLine(const korvant::DriverRecord& record);
korvant::DriverRecord parseDatabaseLine(std::string_view line);

// The new database from the old one's lines and a race's records: a line whose name field is
// exactly a raced driver's name is updated in place (the first such driver in table order),
// other lines are copied, drivers no line names are appended. totalsFit is false when a
// season total no longer fits the 16 bits the database keeps (such a driver's line then
// keeps an earlier total, and the lines must not be written).
struct MergedDatabase {
    std::vector<std::string> lines;
    bool totalsFit = true;
};
MergedDatabase mergeSeasonDatabase(const std::vector<std::string>& oldLines,
                                   const korvant::DriverTable& race);
// The merged lines alone.
std::vector<std::string> mergeDatabase(const std::vector<std::string>& oldLines,
                                       const korvant::DriverTable& race);

// The race a report names, from the season state.
formats::RaceTitle raceTitle(const korvant::SeasonState& state);

// The standings report text for a table in its final order.
std::string standingsReportText(const korvant::SeasonState& state,
                                const korvant::DriverTable& table);

}  // namespace scoring
