#pragma once
// The result files of a race, written down once: the result lines of NNrace.stn (the
// simulator's and korvant's capture of it, behind the capture's header), the season database
// lines of korvant.pts, the qualifying report NNqual_r.stn and the standings report
// NNstand.stn. Lines in, fields out, and the texts korvant writes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// Reads of the reports and of korvant.tmp: at most 149 characters; korvant.pts: 119.
constexpr std::size_t reportLineBufferSize = 150;
constexpr std::size_t databaseLineBufferSize = 120;

// The race a report names in its header.
struct RaceTitle {
    std::string raceTag;  // two digits
    std::string eventName;
    std::string trackName;
};

// ---- NNrace.stn -------------------------------------------------------------------------

// A result line: contains "#" and the character right after its first "#" is not a space.
bool isResultLine(std::string_view line);

// The fields of a result line, each read as a decimal integer at its column (16 bits, as the
// records hold them) and the name from column 20, at most 29 characters cut at a pair of
// spaces.
struct ResultLine {
    std::int16_t finishPos = 0;
    std::int16_t carNumber = 0;  // right after the first "#"
    std::int16_t startPos = 0;
    std::string name;
    std::int16_t lapsCompleted = 0;
    std::int16_t lapsLed = 0;
};
ResultLine parseResultLine(std::string_view line);

// A result line with every field at the column it is read from (finishing and starting
// position in two characters, laps in three), without a line end; for the programs that
// play the simulator's part.
std::string resultLineText(const ResultLine& fields);
// Column after the laps led, where a simulator puts what it adds to a line (a status).
constexpr std::size_t resultLineTailColumn = 65;

// The header korvant's capture puts in front of the simulator's file, byte for byte (its
// second line ends in LF CR).
std::string raceCaptureHeader(const RaceTitle& title);

// ---- korvant.pts ------------------------------------------------------------------------

// One driver's line of the season database.
struct DatabaseLine {
    std::int16_t points = 0;
    std::int16_t carNumber = 0;
    std::string name;
    std::int16_t lcompl = 0;
    std::int16_t lled = 0;
    std::int16_t starts = 0;
    std::int16_t wins = 0;
    std::int16_t poles = 0;
    std::int16_t top5 = 0;
    std::int16_t top10 = 0;
    std::int16_t best = 0;
    std::int16_t worst = 0;
};

// The line as korvant writes it, with its line feed, and the fields read back at their
// fixed columns (the name at most 29 characters, cut at a pair of spaces).
std::string databaseLineText(const DatabaseLine& r);
DatabaseLine parseDatabaseLine(std::string_view line);
// The name as the merge finds a driver already in the database: 25 characters from the
// name's column, cut at a pair of spaces.
std::string_view databaseNameKey(std::string_view line);

// ---- NNqual_r.stn -----------------------------------------------------------------------

// One grid position as the report holds it: the values as printed (seconds with three
// decimals; the speed empty in time mode).
struct GridReportRow {
    int position = 0;
    std::string name;
    std::string speed;
    std::string time;
};

struct GridReport {
    bool speedMode = true;
    std::vector<GridReportRow> rows;
};

// One record of the grid as korvant writes it: the name, the speed (speed mode) and the time
// in thousandths.
struct GridEntry {
    std::string name;
    float speed = 0.0f;
    std::uint32_t time = 0;
};

// The report text for the grid in its order, byte for byte before text mode turns its line
// feeds into CR LF.
std::string gridReportText(std::string_view raceTag, std::string_view trackName, bool speedMode,
                           const std::vector<GridEntry>& grid);
// The grid of a report's lines (with or without their line feeds); nothing when the lines are not
// such a report (no title line, no column header, no grid line, or a grid line without position,
// name or values).
std::optional<GridReport> parseGridReport(const std::vector<std::string>& lines);

// ---- NNstand.stn ------------------------------------------------------------------------

// The lines before the standings rows: the title block and the column header with its rule.
constexpr int standingsTitleLines = 5;
constexpr std::string_view standingsColumnHeader =
    "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 "
    "best worst";

// The report text for the table in its final order.
std::string standingsReportText(const RaceTitle& title, const std::vector<DatabaseLine>& table);

}  // namespace formats
