/*
 * Builds the season model by replaying the season race by race. The state file, or else the
 * standings reports, first settles how many races are scored; each of those then gets a section
 * with its grid and results, while one database of driver records grows from race to race and
 * feeds the chart's series. Standings, league rules and report dates come after that loop, as they
 * work on what it gathered. A table that cannot be had leaves a note and the reading goes on;
 * Problems carries the notes and the unread files through the helpers.
 */
#include "page/season_model.h"

#include <algorithm>

#include "formats/result_files.h"
#include "platform/file_times.h"
#include "records/race_files.h"
#include "scoring/driver_table.h"
#include "scoring/season_rules.h"

namespace page {
namespace {

// Reads of the reports and korvant.pts, in the buffer sizes the scoring uses.
constexpr std::size_t reportBufferSize = formats::reportLineBufferSize;
constexpr std::size_t databaseBufferSize = formats::databaseLineBufferSize;

// Collects what the page says about a problem and the matching line for standard error, and
// the files that are there but could not be read.
struct Problems {
    std::vector<std::string>& messages;
    UnreadFiles& unread;
    void report(std::vector<std::string>& notes, const std::string& note) {
        notes.push_back(note);
        messages.push_back(note);
    }
    // A missing file is not listed, nor one marked notText: for these a note is enough. The other
    // Unreadable ones go to unreadFiles, which rules out making a page.
    void check(const ReportLines& report, const std::string& path) {
        if (report.status == ReportLines::Status::Unreadable && !report.notText) {
            unread.push_back(path);
        }
    }
};

std::string whyLeftOut(const ReportLines& report, const std::string& name) {
    return report.status == ReportLines::Status::Missing ? "'" + name + "' was not found"
                                                         : "'" + name + "' could not be read";
}

// The races korvant has scored: those before the next race of the state file. Without a
// readable state file, those up to the last with a standings report.
int lastScoredRace(std::string_view folder, const Calendar& calendar,
                   const std::optional<SeasonProgress>& progress, bool archived, Problems& problems,
                   std::vector<std::string>& notes) {
    const int listed = static_cast<int>(calendar.races.size());
    if (progress) {
        // Keeps the answer within the calendar when the state file does not match it: of 16 races,
        // nextRace 5 gives 4, nextRace 20 gives 16 and nextRace 0 gives 0.
        return std::clamp(progress->nextRace - 1, 0, listed);
    }
    // An earlier season has no state file by design, so its absence is worth no note there.
    if (!archived) {
        problems.report(notes, std::string("'") + korvant::stateFileName +
                                   "' is missing or damaged: the races with a standings report "
                                   "count as scored");
    }
    int last = 0;
    // Goes through the whole calendar instead of stopping at the first gap: with reports for races
    // 1, 2 and 4 the answer is 4, and race 3 counts as scored too.
    for (const CalendarRace& race : calendar.races) {
        const std::string name = korvant::standingsReportName(korvant::twoDigits(race.number));
        const ReportLines report = readReportLines(seasonFile(folder, name), reportBufferSize);
        problems.check(report, seasonFile(folder, name));
        if (report.status == ReportLines::Status::Read) {
            last = race.number;
        }
    }
    return last;
}

std::string playerNameOf(std::string_view folder, const std::optional<SeasonProgress>& progress,
                         Problems& problems, std::vector<std::string>& notes) {
    // The roster is looked up through the simulator path in the state file, so without progress
    // the name stays empty and the note below is given.
    std::string name =
        progress ? readPlayerName(folder, progress->simulatorPath, problems.unread) : std::string();
    if (name.empty()) {
        problems.report(notes,
                        "The player's name was not found in the car set's roster: no driver "
                        "is marked as the player");
    }
    return name;
}

void readGrid(std::string_view folder, RaceSection& section, Problems& problems) {
    const std::string name = korvant::qualifyingReportName(korvant::twoDigits(section.race.number));
    const ReportLines report = readReportLines(seasonFile(folder, name), reportBufferSize);
    problems.check(report, seasonFile(folder, name));
    // Stays empty when the file was not read and also when its text did not parse; the status
    // tells the two apart when the note is worded. section.grid then keeps its empty rows, the
    // page's sign to show no table.
    std::optional<Grid> grid;
    if (report.status == ReportLines::Status::Read) {
        grid = formats::parseGridReport(report.lines);
    }
    if (grid) {
        section.grid = std::move(*grid);
        return;
    }
    const std::string why = report.status == ReportLines::Status::Read
                                ? "'" + name + "' is not a qualifying report"
                                : whyLeftOut(report, name);
    problems.report(section.notes, "Race " + std::to_string(section.race.number) +
                                       ": the grid is left out, " + why);
}

// Scores one captured race into the replayed database; false when the race is left out.
bool replayRace(std::string_view folder, RaceSection& section, std::vector<std::string>& database,
                Problems& problems) {
    const std::string name = korvant::raceReportName(korvant::twoDigits(section.race.number));
    const ReportLines report = readReportLines(seasonFile(folder, name), reportBufferSize);
    problems.check(report, seasonFile(folder, name));
    std::optional<std::vector<ResultRow>> results;
    scoring::ScoredRace scored;
    if (report.status == ReportLines::Status::Read) {
        scored = scoring::scoreRaceLines(report.lines);
        results = parseResults(report.lines, scored);
    }
    if (!results) {
        const std::string why = report.status == ReportLines::Status::Read
                                    ? "'" + name + "' holds no result line"
                                    : whyLeftOut(report, name);
        problems.report(section.notes, "Race " + std::to_string(section.race.number) +
                                           ": the results are left out of the page and the "
                                           "chart, " +
                                           why);
        return false;
    }
    section.results = std::move(*results);
    section.resultLines = report.lines;
    // Merging changes the running totals, so it waits until the results are known to be there. A
    // race left out keeps the database as it was, and its points are missing from the totals
    // replayed later.
    database = scoring::mergeDatabase(database, scored.table);
    return true;
}

// Adds the points of the database after one more race to the series (a driver's line is
// found by its place in the database, which keeps its line order from race to race).
void addChartPoints(const std::vector<std::string>& database, std::vector<PointsSeries>& series,
                    std::size_t racesBefore) {
    for (std::size_t i = 0; i < database.size(); ++i) {
        const korvant::DriverRecord record = scoring::parseDatabaseLine(database[i]);
        // An index just past the known series is a driver seen for the first time. Zeros stand in
        // for the races charted before: a driver who first appears in the third charted race
        // starts with 0, 0 and then gets the points, so pointsAfter stays as long as the list of
        // charted races. This needs a database that grows only at its end.
        if (i == series.size()) {
            series.push_back({record.name, std::vector<int>(racesBefore, 0)});
        }
        series[i].pointsAfter.push_back(record.points);
    }
}

korvant::DriverTable standingsOf(const std::vector<std::string>& databaseLines) {
    korvant::DriverTable table;
    for (const std::string& line : databaseLines) {
        table.push_back(scoring::parseDatabaseLine(line));
    }
    scoring::sortByPoints(table, 0, table.size());
    return table;
}

bool isBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// The standings of korvant.pts; the replayed database when it cannot be read.
korvant::DriverTable readStandings(std::string_view folder,
                                   const std::vector<std::string>& replayed, Problems& problems,
                                   std::vector<std::string>& notes) {
    const ReportLines database =
        readReportLines(seasonFile(folder, korvant::databaseFileName), databaseBufferSize);
    problems.check(database, seasonFile(folder, korvant::databaseFileName));
    // Blank lines are dropped so that they do not become rows of the standings. A file with
    // nothing but blank lines counts as no database, and the replayed one is used.
    std::vector<std::string> lines;
    for (const std::string& line : database.lines) {
        if (!isBlank(line)) {
            lines.push_back(line);
        }
    }
    if (database.status == ReportLines::Status::Read && !lines.empty()) {
        return standingsOf(lines);
    }
    if (replayed.empty()) {
        return {};
    }
    problems.report(notes, whyLeftOut(database, korvant::databaseFileName) +
                               ": the standings are worked out from the race results");
    return standingsOf(replayed);
}

// The dates of the oldest and newest race report of the scored races.
void reportDates(std::string_view folder, SeasonModel& model) {
    // 0 stands for no date yet, so the first stamp found is taken as it is: std::min with 0 would
    // keep 0 for good.
    std::int64_t first = 0, last = 0;
    for (const RaceSection& section : model.races) {
        const std::string path =
            seasonFile(folder, korvant::raceReportName(korvant::twoDigits(section.race.number)));
        const platform::FileStampAnswer stamp = platform::fileStamp(path);
        // A file whose stamp cannot be told counts as unread; one that is simply absent is passed
        // over, as replayRace has already left a note for its race.
        if (stamp.kind == platform::FileStampAnswer::Kind::Unknown) {
            model.unreadFiles.push_back(path);
        }
        if (stamp.kind != platform::FileStampAnswer::Kind::Found) {
            continue;
        }
        const std::int64_t at = stamp.stamp.modifiedNs / 1'000'000'000;
        first = first == 0 ? at : std::min(first, at);
        last = std::max(last, at);
    }
    // Both dates are set or both stay empty, so seasonName need only test the first.
    if (first != 0) {
        model.firstDate = platform::localDate(first);
        model.lastDate = platform::localDate(last);
    }
}

}  // namespace

// The pointer leads into model.races and is good only as long as that vector is left unchanged.
const RaceSection* raceSection(const SeasonModel& model, int raceNumber) {
    for (const RaceSection& section : model.races) {
        if (section.race.number == raceNumber) {
            return &section;
        }
    }
    return nullptr;
}

// Plain text, which the page has to escape. A calendar of one race gives just its event, a longer
// one the first and last joined by "to"; equal dates collapse to one in the same way.
std::string seasonName(const SeasonModel& model) {
    std::string name = "Indycar 2 season";
    const std::vector<CalendarRace>& races = model.calendar.races;
    if (!races.empty()) {
        name += ": " + races.front().eventName;
        if (races.size() > 1) {
            name += " to " + races.back().eventName;
        }
    }
    if (!model.firstDate.empty()) {
        name += model.firstDate == model.lastDate
                    ? ", " + model.firstDate
                    : ", " + model.firstDate + " to " + model.lastDate;
    }
    return name;
}

SeasonModel readSeasonModel(std::string_view folder, const Calendar& calendar,
                            std::vector<std::string>& messages) {
    return readSeasonModel(SeasonSource{std::string(folder), false, {}}, calendar, messages);
}

SeasonModel readSeasonModel(const SeasonSource& source, const Calendar& calendar,
                            std::vector<std::string>& messages) {
    const std::string_view folder = source.folder;
    SeasonModel model;
    Problems problems{messages, model.unreadFiles};
    model.calendar = calendar;
    if (static_cast<int>(calendar.races.size()) < calendar.announcedRaces) {
        problems.report(model.notes, std::string("'") + korvant::calendarFileName + "' lists " +
                                         std::to_string(calendar.races.size()) + " of its " +
                                         std::to_string(calendar.announcedRaces) + " races");
    }
    // An archived season skips the state file, which sends lastScoredRace to the standings
    // reports; its player comes from the source, since there is no simulator path to look the name
    // up with.
    const std::optional<SeasonProgress> progress =
        source.archived ? std::nullopt : readSeasonProgress(folder, model.unreadFiles);
    model.lastScoredRace =
        lastScoredRace(folder, calendar, progress, source.archived, problems, model.notes);
    model.playerName =
        source.archived ? source.playerName : playerNameOf(folder, progress, problems, model.notes);
    // Carries the totals from one race to the next, so the races have to be replayed in calendar
    // order. The break below also relies on race numbers that go up.
    std::vector<std::string> database;
    for (const CalendarRace& race : calendar.races) {
        if (race.number > model.lastScoredRace) {
            break;
        }
        RaceSection section;
        section.race = race;
        readGrid(folder, section, problems);
        if (replayRace(folder, section, database, problems)) {
            // chartRaces.size() must be read before this race is added: it is the number of races
            // charted earlier, and so of the zeros a new driver needs.
            addChartPoints(database, model.series, model.chartRaces.size());
            model.chartRaces.push_back(race.number);
        }
        // A race that could not be replayed keeps its section, so its notes still reach the page.
        model.races.push_back(std::move(section));
    }
    if (model.lastScoredRace > 0) {
        model.standings = readStandings(folder, database, problems, model.standingsNotes);
    }
    // The rules are applied once races, series and standings are in place in the model handed
    // over.
    model.rulesProblems = applyLeagueRules(folder, model);
    reportDates(folder, model);
    return model;
}

}  // namespace page
