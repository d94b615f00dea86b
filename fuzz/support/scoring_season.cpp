/*
 * Builds a small race weekend, puts a fuzz input over one of its files and checks what the scoring
 * did to the folder. fuzzQualifying and fuzzRaceScoring empty the folder, install the full set,
 * write the input and only then read the file they compare against. ScoringRun takes its season
 * state from the current folder and carries it, with the driver tables, into the scoring calls.
 */
#include "support/scoring_season.h"

#include <cstdio>
#include <string_view>

#include "formats/qualifying_files.h"
#include "formats/result_files.h"
#include "platform/folders.h"
#include "scoring/driver_table.h"
#include "scoring/qualifying_grid.h"
#include "scoring/qualifying_reference.h"
#include "scoring/race_capture.h"
#include "scoring/standings.h"
#include "support/scratch_folder.h"
#include "testkit/scoring_season.h"

namespace fuzzing {

namespace {

// A line with `text` placed at `column` over blanks.
std::string placed(std::string line, std::size_t column, std::string_view text) {
    // Only a short line grows: " 1" with an 8-character name at column 5 becomes 13 characters,
    // while a longer line keeps whatever follows the text.
    if (line.size() < column + text.size()) {
        line.resize(column + text.size(), ' ');
    }
    line.replace(column, text.size(), text);
    return line;
}

// The name starts at column 48: 8 for the right-aligned number, 8 blanks and eight groups of 4.
std::string driverLine(int car, std::string_view name) {
    char text[80];
    std::snprintf(text, sizeof text, "%8d        100 100 100 100 100 100 100 100 ", car);
    return std::string(text) + std::string(name) + "\r\n";
}

std::string resultLine(const formats::ResultLine& fields) {
    return placed(formats::resultLineText(fields), formats::resultLineTailColumn, "Running") +
           "\r\n";
}

}  // namespace

std::string scoringRoster() {
    std::string text;
    for (int i = 1; i <= 9; ++i) {
        text += "; header line " + std::to_string(i) + "\r\n";
    }
    return text + driverLine(12, "Ann_Player") + driverLine(3, "Bo_Racer") +
           driverLine(5, "Al_Unser") + driverLine(7, "Cy_Third");
}

std::string qualifyingResults() {
    constexpr std::size_t speed = formats::simulatorSpeedColumn;
    return "Qualifying results\r\n" + placed(placed(" 1", 5, "Bo Racer"), speed, "205.1") + "\r\n" +
           placed(placed(" 2", 5, "Ann Player"), speed, "201.5") + "\r\n";
}

std::string qualifyingReference() {
    constexpr std::size_t value = formats::referenceValueColumn;
    return placed(placed(" 1", 4, "Al Unser"), value, "221.4") + "\r\n" +
           placed(placed(" 2", 4, "Bo Racer"), value, "219.9") + "\r\n" +
           placed(placed(" 3", 4, "Cy Third"), value, "218.0") + "\r\n";
}

std::string savedGame() {
    std::string bytes(4500, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The pattern repeats every 251 bytes, not every 81, so equal places in neighbouring
        // records hold different bytes: 68 at 821 and 149 at 902.
        bytes[i] = static_cast<char>(i % 251);
    }
    return bytes;
}

std::string raceResults() {
    return "\t\t\tRace results:\r\n\r\nPos  # Car  Start\r\n" +
           resultLine({1, 3, 2, "Bo Racer", 200, 120}) +
           resultLine({2, 12, 1, "Ann Player", 200, 60}) +
           resultLine({3, 5, 3, "Al Unser", 199, 20}) + resultLine({4, 7, 4, "Cy Third", 150, 0});
}

// Car 9 is in neither the seed roster nor the seed race results, and cars 5 and 7 have no row
// here, so drivers known to one side only are covered.
std::string seasonDatabase() {
    return "45   3  Bo Racer                  400   150   2  1  1  2  2  1  2 \r\n"
           "40   12 Ann Player                400   90    2  1  0  2  2  1  2 \r\n"
           "20   9  Dee Gone                  180   0     1  0  0  0  1  7  7 \r\n";
}

void installScoringFiles() {
    writeScratchFile("carset/drivers2.txt", scoringRoster());
    writeScratchFile(qualifyingResultsPath, qualifyingResults());
    writeScratchFile(qualifyingReferencePath, qualifyingReference());
    writeScratchFile(savedGamePath, savedGame());
    writeScratchFile(raceResultsPath, raceResults());
    writeScratchFile(databasePath, seasonDatabase());
}

void requireGridBytesOnly(const std::string& before, const std::string& now, bool computed) {
    require(now.size() == before.size(), "racesave.bin keeps its length");
    if (!computed) {
        require(now == before, "a grid not computed leaves racesave.bin as it was");
        return;
    }
    const auto first = static_cast<std::size_t>(formats::racesaveFirstRecord);
    const auto size = static_cast<std::size_t>(formats::racesaveRecordSize);
    for (std::size_t i = 0; i < now.size(); ++i) {
        // Offsets 821 and 822 pass for the first record, 1064 and 1065 for the fourth; 1145 would
        // begin a fifth and must not change. Testing i >= first beforehand keeps the unsigned
        // subtraction from wrapping.
        const bool lapTime =
            i >= first && (i - first) % size < formats::lapTimeBytes && (i - first) / size < 4;
        require(lapTime || now[i] == before[i], "only the records' lap times change");
    }
}

// The scratch folder must already be current here, which freshScratchFolder sees to.
ScoringRun::ScoringRun() : state_(testing_support::scoringSeason(platform::currentFolder())) {}

bool ScoringRun::qualifying() {
    drivers_ = scoring::loadDriverTable(state_);
    const scoring::QualifyingRead player = scoring::readPlayerQualifying(state_, drivers_);
    const scoring::ReferenceReading reference = scoring::readRealQualifying(state_, drivers_);
    using Status = scoring::ReferenceReading::Status;
    // An unreadable file ends the run instead of passing for a grid that was not computed.
    require(player.read() && reference.status != Status::Unreadable,
            "the scratch folder's files can be read");
    if (reference.status == Status::NoDriverNamed) {
        return false;  // no reference: korvant computes no grid
    }
    return scoring::computeQualifyingGrid(state_, drivers_, qualifyingOrder_, player.found) ==
           scoring::GridStatus::Computed;
}

bool ScoringRun::raceScoring() {
    // Scoring runs only after the capture has stored its results; a failed capture gives false at
    // once.
    return scoring::captureRaceResults(state_, state_.raceResultsPath) ==
               scoring::CaptureStatus::Stored &&
           scoring::scoreRace(state_, drivers_) == scoring::ScoringStatus::Scored;
}

void fuzzQualifying(const char* path, std::string_view input) {
    freshScratchFolder();
    installScoringFiles();
    writeScratchFile(path, input);
    // Read after the input is written, because the input may itself be the saved game.
    const std::string before = readScratchFile(savedGamePath);
    ScoringRun run;
    const bool computed = run.qualifying();
    requireGridBytesOnly(before, readScratchFile(savedGamePath), computed);
    // The folder was emptied before the run, so a report found now comes from this run; the
    // equality checks both directions.
    require(computed == scratchFileExists("03qual_r.stn"),
            "the qualifying report is written exactly when the grid is");
}

void fuzzRaceScoring(const char* path, std::string_view input) {
    freshScratchFolder();
    installScoringFiles();
    writeScratchFile(path, input);
    // Taken after the input is written, since `path` may name the database itself.
    const std::string database = readScratchFile(databasePath);
    ScoringRun run;
    const bool scored = run.raceScoring();
    if (!scored) {
        require(readScratchFile(databasePath) == database,
                "a race not scored leaves korvant.pts as it was");
    } else {
        require(scratchFileExists("03stand.stn"), "a scored race has its standings report");
    }
    // A missing file reads as empty, so with an empty database the comparison above could not tell
    // a deleted file from an unchanged one; this check can.
    require(scratchFileExists(databasePath), "korvant.pts stays");
}

}  // namespace fuzzing
