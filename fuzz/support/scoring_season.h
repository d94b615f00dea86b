#pragma once
// Race 3 at "indy" for the scoring's fuzz targets, in the scratch folder: the car set's roster
// in carset\, the simulator's NNqual.stn, racesave.bin and NNrace.stn in track\, the race's
// reference in races\03\ and korvant.pts in the own folder, and the scoring's two chains run
// on them.
#include <string>
#include <string_view>

#include "records/drivers.h"
#include "records/season.h"

namespace fuzzing {

// The files as the seeds hold them, and their paths.
std::string scoringRoster();        // carset/drivers2.txt: the player and three others
std::string qualifyingResults();    // track/03qual.stn, speed mode
std::string qualifyingReference();  // races/03/03qual.txt
std::string savedGame();            // track/racesave.bin, 4500 bytes
std::string raceResults();          // track/03race.stn
std::string seasonDatabase();       // korvant.pts after two races
constexpr const char* qualifyingResultsPath = "track/03qual.stn";
constexpr const char* qualifyingReferencePath = "races/03/03qual.txt";
constexpr const char* savedGamePath = "track/racesave.bin";
constexpr const char* raceResultsPath = "track/03race.stn";
constexpr const char* databasePath = "korvant.pts";

// Writes all of them into the (fresh) scratch folder.
void installScoringFiles();

// Stops the run unless the saved game `now` is `before` with at most the two-byte lap time of
// each of the race's records changed (at 821 + 81 x index), and exactly `before` when the
// grid was not computed.
void requireGridBytesOnly(const std::string& before, const std::string& now, bool computed);

// The bodies of the scoring's targets: `input` written to `path` over the installed files,
// then the qualifying chain (racesave.bin must change in its lap times alone, and only with
// the grid computed, which also writes the report) or the race's capture and scoring (a race
// not scored leaves korvant.pts as it was; a scored one has its standings report).
void fuzzQualifying(const char* path, std::string_view input);
void fuzzRaceScoring(const char* path, std::string_view input);

// One run's records, as start-up and the sessions leave them for race 3 at "indy".
class ScoringRun {
public:
    ScoringRun();
    // Loads the driver table and reads both qualifying files, then computes the grid; true
    // when it was computed.
    bool qualifying();
    // Captures the race's results and scores them; true when both succeeded.
    bool raceScoring();

private:
    korvant::SeasonState state_;
    korvant::DriverTable drivers_;
    korvant::DriverTable qualifyingOrder_;
};

}  // namespace fuzzing
