/*
 * Turns a finished season model into the three shared forms: one plain text, a list of named CSV
 * files, and one JSON string. The public functions at the end assemble what the helpers above
 * build, and nothing here writes to disk. Names travel through the helpers as DOS text and become
 * UTF-8 only at the last step, in textLine, csvText or jsonString, so each must be converted
 * exactly once. Scoring is taken from the model as it stands. The parts about the season's own
 * rules are filled from model.league, which may be absent.
 */
#include "page/exports.h"

#include <algorithm>

#include "page/html_text.h"
#include "page/league_view.h"
#include "records/race_files.h"

namespace page {
namespace {

// ---- plain text -------------------------------------------------------------------------

// A column of the text tables: its title and width; text columns are left-aligned.
std::string column(const std::string& text, std::size_t width, bool left = false) {
    // Text as wide as the column or wider is cut on the right, so later columns stay in line.
    // Returning here also keeps the unsigned subtraction below from wrapping round. With width 3,
    // "7" gets two blanks in front.
    if (text.size() >= width) {
        return text.substr(0, width);
    }
    const std::string fill(width - text.size(), ' ');
    return left ? text + fill : fill + text;
}

// A line of DOS text cut at the width, then made UTF-8 (so that the cut counts characters).
std::string textLine(const std::string& dosText) {
    // One DOS byte is one character, but it can take up to three bytes in UTF-8, so cutting after
    // the conversion could split a character.
    std::string line = dosText.substr(0, textWidth);
    // For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return dosTextAsUtf8(line) + "\n";
}

constexpr std::size_t nameWidth = 29;

// The position printed is the index plus one, so the order of model.standings is the ranking, and
// drivers level on points still get different positions.
std::string standingsText(const SeasonModel& model) {
    if (model.standings.empty()) {
        return textLine("No race scored yet.");
    }
    std::string text = textLine("Standings after race " + std::to_string(model.lastScoredRace) +
                                " of " + std::to_string(model.calendar.races.size()));
    text += textLine(column("Pos", 3) + column("#", 4) + "  " + column("Driver", nameWidth, true) +
                     column("Points", 7) + column("Starts", 7) + column("Wins", 5) +
                     column("Poles", 6) + column("Best", 5));
    for (std::size_t k = 0; k < model.standings.size(); ++k) {
        const korvant::DriverRecord& r = model.standings[k];
        text +=
            textLine(column(std::to_string(k + 1), 3) + column(std::to_string(r.carNumber), 4) +
                     "  " + column(r.name, nameWidth, true) + column(std::to_string(r.points), 7) +
                     column(std::to_string(r.starts), 7) + column(std::to_string(r.wins), 5) +
                     column(std::to_string(r.poles), 6) + column(std::to_string(r.best), 5));
    }
    // The sentence can be empty, and then the blank line before it is left out too.
    const std::string leader = leaderSentence(model);
    if (!leader.empty()) {
        text += "\n" + textLine(leader);
    }
    return text;
}

// Searches from the back, so the order of model.races decides which race is last. The pointer
// leads into the model and is valid only as long as the model is; it is null when no race has
// results.
const RaceSection* lastRaceWithResults(const SeasonModel& model) {
    for (auto it = model.races.rbegin(); it != model.races.rend(); ++it) {
        if (!it->results.empty()) {
            return &*it;
        }
    }
    return nullptr;
}

// Rows come out in the order the section holds them, without sorting. The heading goes through
// textLine like every other line, so long event and track names are cut at 80 characters.
std::string raceText(const RaceSection& section) {
    std::string text = textLine("Race " + std::to_string(section.race.number) + ": " +
                                section.race.eventName + " (" + section.race.trackName + ")");
    text +=
        textLine(column("Pos", 3) + column("#", 4) + "  " + column("Driver", nameWidth, true) +
                 column("Start", 6) + column("Laps", 6) + column("Led", 5) + column("Points", 7));
    for (const ResultRow& row : section.results) {
        text += textLine(
            column(std::to_string(row.finishPos), 3) + column(std::to_string(row.carNumber), 4) +
            "  " + column(row.name, nameWidth, true) + column(std::to_string(row.startPos), 6) +
            column(std::to_string(row.lapsCompleted), 6) + column(std::to_string(row.lapsLed), 5) +
            column(std::to_string(row.points), 7));
    }
    return text;
}

// ---- CSV --------------------------------------------------------------------------------

// A text field: quoted when it holds a comma, a quote or a line end. A field a spreadsheet
// would take for a formula (starting with = + - @) gets a leading apostrophe, since names
// come from other players' files.
std::string csvText(const std::string& dosText) {
    std::string text = dosTextAsUtf8(dosText);
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =A,"B" becomes
    // '=A,"B" and then "'=A,""B""".
    if (!text.empty() && std::string("=+-@").find(text.front()) != std::string::npos) {
        text.insert(0, "'");
    }
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// Fields are joined as they are, so a caller must pass free text through csvText first. Numbers
// and fixed words need no quoting. Each row ends in CR LF, the line end RFC 4180 gives for CSV.
std::string csvRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        row += (k == 0 ? "" : ",") + fields[k];
    }
    return row + "\r\n";
}

std::string n(int value) {
    return std::to_string(value);
}

// With no standings the file still comes out, holding the header row alone. The fields of each row
// must keep the order of the header, since nothing else ties a value to its column.
CsvFile standingsCsv(const SeasonModel& model) {
    std::string csv = csvRow({"position", "car", "driver", "points", "starts", "wins", "poles",
                              "laps_completed", "laps_led", "top5", "top10", "best", "worst"});
    for (std::size_t k = 0; k < model.standings.size(); ++k) {
        const korvant::DriverRecord& r = model.standings[k];
        csv += csvRow({n(static_cast<int>(k + 1)), n(r.carNumber), csvText(r.name), n(r.points),
                       n(r.starts), n(r.wins), n(r.poles), n(r.lcompl), n(r.lled), n(r.top5),
                       n(r.top10), n(r.best), n(r.worst)});
    }
    return {"season-standings.csv", csv};
}

// Gives the name still as DOS text, for the caller to convert. A null section, or one without a
// row in place 1, gives an empty name, so calendarCsv can call this for races not yet run.
std::string winnerName(const RaceSection* section) {
    if (section != nullptr) {
        for (const ResultRow& row : section->results) {
            if (row.finishPos == 1) {
                return row.name;
            }
        }
    }
    return {};
}

// A race with a section counts as scored before its number is looked at. If races 1 to 4 have
// sections and lastScoredRace is 4, race 5 is the next race and race 6 is to be run. The words
// appear in both the CSV and the JSON, so changing one changes both formats.
std::string raceStatus(const SeasonModel& model, int number) {
    return raceSection(model, number) != nullptr ? "scored"
           : number == model.lastScoredRace + 1  ? "next race"
                                                 : "to be run";
}

// Every race of the calendar gets a row, run or not; one without a section has an empty winner
// field.
CsvFile calendarCsv(const SeasonModel& model) {
    std::string csv = csvRow({"race", "event", "track", "status", "winner"});
    for (const CalendarRace& race : model.calendar.races) {
        csv += csvRow({n(race.number), csvText(race.eventName), csvText(race.trackName),
                       raceStatus(model, race.number),
                       csvText(winnerName(raceSection(model, race.number)))});
    }
    return {"season-calendar.csv", csv};
}

CsvFile raceCsv(const RaceSection& section) {
    std::string csv = csvRow({"position", "car", "driver", "start", "laps", "led", "points"});
    for (const ResultRow& row : section.results) {
        csv += csvRow({n(row.finishPos), n(row.carNumber), csvText(row.name), n(row.startPos),
                       n(row.lapsCompleted), n(row.lapsLed), n(row.points)});
    }
    return {"season-race-" + korvant::twoDigits(section.race.number) + ".csv", csv};
}

// One row for each driver and race, grouped by driver in the order of the league table. It reads
// only the league's table, so it can be called only when the model has one.
CsvFile driverRacesCsv(const LeagueView& league) {
    std::string csv = csvRow({"driver", "race", "place", "points", "dropped", "penalty_points",
                              "places_lost", "reasons"});
    for (const scoring::LeagueStanding& s : league.table.standings) {
        for (const scoring::RaceScore& r : s.races) {
            // Place 0 means the driver has no place in that race, so no row is written.
            // raceScoresJson applies the same test, which keeps the two exports in step.
            if (r.place == 0) {
                continue;
            }
            std::string reasons;
            for (const std::string& reason : r.reasons) {
                // The reasons are joined before csvText sees them, so that quoting and the leading
                // apostrophe apply to the field as a whole.
                reasons += (reasons.empty() ? "" : "; ") + reason;
            }
            csv += csvRow({csvText(s.record.name), n(r.race), n(r.place), n(r.points),
                           r.dropped ? "yes" : "no", n(r.penaltyPoints), n(r.placesLost),
                           csvText(reasons)});
        }
    }
    return {"season-driver-races.csv", csv};
}

CsvFile penaltiesCsv(const LeagueView& league) {
    std::string csv = csvRow({"race", "driver", "points", "places", "reason"});
    for (const formats::Penalty& p : league.rules.penalties) {
        // The amount goes into one of the two columns and the other gets 0: an amount of 5 gives
        // 5,0 for a points penalty and 0,5 for any other kind.
        const bool points = p.kind == formats::PenaltyKind::Points;
        csv += csvRow({n(p.race), csvText(p.driver), n(points ? p.amount : 0),
                       n(points ? 0 : p.amount), csvText(p.reason)});
    }
    return {"season-penalties.csv", csv};
}

// ---- JSON -------------------------------------------------------------------------------

std::string jsonString(const std::string& dosText) {
    std::string out = "\"";
    // The conversion has already turned control characters, which JSON does not allow inside a
    // string, into blanks, so only the quote and the backslash need escaping. Going byte by byte
    // is sound because no byte of a longer UTF-8 character equals either of them.
    for (const char c : dosTextAsUtf8(dosText)) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Members of an object or items of an array, joined with commas.
std::string joined(const std::vector<std::string>& parts, const char* open, const char* close) {
    std::string text = open;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        text += (k == 0 ? "" : ",") + parts[k];
    }
    return text + close;
}
std::string object(const std::vector<std::string>& members) {
    return joined(members, "{", "}");
}
std::string array(const std::vector<std::string>& items) {
    return joined(items, "[", "]");
}
// The value is inserted as it stands: text must come from jsonString or carry its own quotes,
// while numbers, true, false and null go in bare. The name is not escaped either, so it must be a
// plain literal.
std::string member(const char* name, const std::string& value) {
    return "\"" + std::string(name) + "\":" + value;
}

std::string rulesJson(const SeasonModel& model) {
    // Without a league the values of a default LeagueRules are written, so the object has the same
    // members either way and "source" tells the two cases apart.
    const formats::LeagueRules rules = model.league ? model.league->rules : formats::LeagueRules{};
    std::vector<std::string> points;
    for (const int p : rules.points) {
        points.push_back(n(p));
    }
    std::vector<std::string> tieBreaks;
    for (const formats::TieBreak t : rules.tieBreaks) {
        tieBreaks.push_back(t == formats::TieBreak::Countback    ? "\"countback\""
                            : t == formats::TieBreak::BestFinish ? "\"best finish\""
                                                                 : "\"database\"");
    }
    // countBest wins over dropWorst when both are set. The value changes type with the case: a
    // countBest of 10 gives {"best":10}, a dropWorst of 2 alone gives {"dropWorst":2}, and neither
    // gives the string "all".
    const std::string count = rules.countBest > 0 ? object({member("best", n(rules.countBest))})
                              : rules.dropWorst > 0
                                  ? object({member("dropWorst", n(rules.dropWorst))})
                                  : "\"all\"";
    return object({member("source", model.league ? "\"korvant.rul\"" : "\"dos\""),
                   member("points", array(points)), member("poleBonus", n(rules.poleBonus)),
                   member("mostLapsLedBonus", n(rules.mostLapsLedBonus)),
                   member("lapLedBonus", n(rules.lapLedBonus)), member("count", count),
                   member("tieBreaks", array(tieBreaks)),
                   member("minimumStarts", n(rules.minimumStarts))});
}

std::string resultJson(const ResultRow& row) {
    return object({member("position", n(row.finishPos)), member("car", n(row.carNumber)),
                   member("driver", jsonString(row.name)), member("start", n(row.startPos)),
                   member("laps", n(row.lapsCompleted)), member("led", n(row.lapsLed)),
                   member("points", n(row.points))});
}

// A race without a section keeps its place in the list with an empty results array, so a reader
// finds the same members for each race. The status is quoted by hand because raceStatus returns
// only fixed words that need no escaping.
std::string racesJson(const SeasonModel& model) {
    std::vector<std::string> races;
    for (const CalendarRace& race : model.calendar.races) {
        const RaceSection* section = raceSection(model, race.number);
        std::vector<std::string> results;
        if (section != nullptr) {
            for (const ResultRow& row : section->results) {
                results.push_back(resultJson(row));
            }
        }
        races.push_back(
            object({member("number", n(race.number)), member("event", jsonString(race.eventName)),
                    member("track", jsonString(race.trackName)),
                    member("status", "\"" + raceStatus(model, race.number) + "\""),
                    member("results", array(results))}));
    }
    return array(races);
}

// The races a driver has a place in, for the "races" member of a standings row. A dropped result
// is listed too, marked with a bare true rather than a quoted word.
std::string raceScoresJson(const scoring::LeagueStanding& s) {
    std::vector<std::string> races;
    for (const scoring::RaceScore& r : s.races) {
        if (r.place == 0) {
            continue;
        }
        races.push_back(object(
            {member("race", n(r.race)), member("place", n(r.place)), member("points", n(r.points)),
             member("dropped", r.dropped ? "true" : "false"),
             member("penaltyPoints", n(r.penaltyPoints)), member("placesLost", n(r.placesLost))}));
    }
    return array(races);
}

std::string standingsJson(const SeasonModel& model) {
    std::vector<std::string> rows;
    for (std::size_t k = 0; k < model.standings.size(); ++k) {
        const korvant::DriverRecord& r = model.standings[k];
        std::vector<std::string> members = {member("position", n(static_cast<int>(k + 1))),
                                            member("car", n(r.carNumber)),
                                            member("driver", jsonString(r.name)),
                                            member("points", n(r.points)),
                                            member("starts", n(r.starts)),
                                            member("wins", n(r.wins)),
                                            member("poles", n(r.poles)),
                                            member("lapsCompleted", n(r.lcompl)),
                                            member("lapsLed", n(r.lled)),
                                            member("top5", n(r.top5)),
                                            member("top10", n(r.top10)),
                                            member("best", n(r.best)),
                                            member("worst", n(r.worst))};
        // The two tables are matched by index, not by driver, so model.standings and the league's
        // table must be in the same order. The size check avoids reading past the end of the
        // league's table; a row beyond it gets no "races" member.
        if (model.league && k < model.league->table.standings.size()) {
            members.push_back(member("races", raceScoresJson(model.league->table.standings[k])));
        }
        rows.push_back(object(members));
    }
    return array(rows);
}

std::string penaltiesJson(const SeasonModel& model) {
    std::vector<std::string> penalties;
    if (model.league) {
        for (const formats::Penalty& p : model.league->rules.penalties) {
            const bool points = p.kind == formats::PenaltyKind::Points;
            penalties.push_back(
                object({member("race", n(p.race)), member("driver", jsonString(p.driver)),
                        member(points ? "points" : "places", n(p.amount)),
                        member("reason", jsonString(p.reason))}));
        }
    }
    return array(penalties);
}

// Gives null without a league, so the member "title" is present in either case.
std::string titleJson(const SeasonModel& model) {
    if (!model.league) {
        return "null";
    }
    const scoring::TitleOutlook& o = model.league->outlook;
    std::vector<std::string> drivers;
    // mostPossible and canWin run parallel to the league's standings. The loop stops at the
    // shorter of the table and mostPossible, and a driver beyond the end of canWin is written as
    // false; the size is tested first so that the index is never out of range.
    for (std::size_t k = 0; k < model.league->table.standings.size() && k < o.mostPossible.size();
         ++k) {
        drivers.push_back(
            object({member("driver", jsonString(model.league->table.standings[k].record.name)),
                    member("mostPossible", n(o.mostPossible[k])),
                    member("canWin", k < o.canWin.size() && o.canWin[k] ? "true" : "false")}));
    }
    return object({member("racesLeft", n(o.racesLeft)), member("mostPerRace", n(o.mostPerRace)),
                   member("leader", jsonString(leaderSentence(model))),
                   member("drivers", array(drivers))});
}

}  // namespace

// The season's name, the standings and the last race with results, with a blank line between them.
// Without such a race the text ends after the standings.
std::string seasonText(const SeasonModel& model) {
    std::string text = textLine(seasonName(model)) + "\n" + standingsText(model);
    if (const RaceSection* last = lastRaceWithResults(model)) {
        text += "\n" + raceText(*last);
    }
    return text;
}

// The standings and calendar files are always made, even when they hold little more than a header.
// A race gets a file only when it has results, and the two league files need model.league.
std::vector<CsvFile> seasonCsvFiles(const SeasonModel& model) {
    std::vector<CsvFile> files = {standingsCsv(model), calendarCsv(model)};
    for (const RaceSection& section : model.races) {
        if (!section.results.empty()) {
            files.push_back(raceCsv(section));
        }
    }
    if (model.league) {
        files.push_back(driverRacesCsv(*model.league));
        files.push_back(penaltiesCsv(*model.league));
    }
    return files;
}

// Here "races" is the number of races in the calendar, while "calendar" holds the races
// themselves.
std::string seasonJson(const SeasonModel& model) {
    // championOf is asked only when there is a league. An empty answer, like a missing league, is
    // written as null rather than as an empty string.
    const std::string champion = model.league ? championOf(model) : std::string();
    return object({member("schema", "\"" + std::string(jsonSchema) + "\""),
                   member("name", jsonString(seasonName(model))),
                   member("races", n(static_cast<int>(model.calendar.races.size()))),
                   member("scored", n(model.lastScoredRace)),
                   member("player", jsonString(model.playerName)),
                   member("rules", rulesJson(model)), member("calendar", racesJson(model)),
                   member("standings", standingsJson(model)),
                   member("penalties", penaltiesJson(model)),
                   member("champion", champion.empty() ? "null" : jsonString(champion)),
                   member("title", titleJson(model))}) +
           "\n";
}

}  // namespace page
