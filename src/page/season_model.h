#pragma once
// Everything the season page shows, gathered from a season folder: the calendar, the
// standings after the last scored race, each scored race's grid and results, and each
// driver's points after every race, replayed from the captured race results with the
// scoring's own rules. What cannot be read is left out with a note.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page/league_view.h"
#include "page/race_tables.h"
#include "page/season_reader.h"
#include "records/drivers.h"

namespace page {

struct RaceSection {
    CalendarRace race;
    Grid grid;                             // empty rows when left out
    std::vector<ResultRow> results;        // empty when left out
    std::vector<std::string> notes;        // why a table is left out
    std::vector<std::string> resultLines;  // of the captured results, when they are shown
};

// One driver's line on the chart: the points after each replayed race.
struct PointsSeries {
    std::string name;
    std::vector<int> pointsAfter;  // one per entry of SeasonModel::chartRaces
};

struct SeasonModel {
    Calendar calendar;
    int lastScoredRace = 0;          // races 1 to this one are scored
    std::string playerName;          // empty: no row is marked
    korvant::DriverTable standings;  // by points, equal points in database order
    std::vector<std::string> standingsNotes;
    std::vector<RaceSection> races;    // the scored races, in calendar order
    std::vector<int> chartRaces;       // race numbers replayed onto the chart
    std::vector<PointsSeries> series;  // in the season database's line order
    std::vector<std::string> notes;    // about the season as a whole
    std::string firstDate, lastDate;   // YYYY-MM-DD of the oldest and newest race report
    // Files that are there but could not be read: the model is not the whole season, and no
    // page is to be made of it.
    UnreadFiles unreadFiles;
    std::optional<LeagueView> league;        // the season's own rules, when korvant.rul is there
    std::vector<std::string> rulesProblems;  // why korvant.rul cannot be used: no page then
};

// Where a season's files are: the season folder itself, or an earlier season kept in its
// seasons folder, which holds no state file (the races with a standings report are scored)
// and whose player is the season folder's.
struct SeasonSource {
    std::string folder;
    bool archived = false;
    std::string playerName;  // an archived season's player
};

// Reads the season folder. `messages` gets one line per problem, for standard error.
SeasonModel readSeasonModel(std::string_view folder, const Calendar& calendar,
                            std::vector<std::string>& messages);
SeasonModel readSeasonModel(const SeasonSource& source, const Calendar& calendar,
                            std::vector<std::string>& messages);

// The section of a scored race; nothing when the race is not scored.
const RaceSection* raceSection(const SeasonModel& model, int raceNumber);

// The season's name: the calendar's first and last events, and the dates its reports were
// written in, when there are any.
std::string seasonName(const SeasonModel& model);

}  // namespace page
