/*
 * Builds a season state in memory by plain assignment; fields not set here keep what
 * korvant::SeasonState gives them.
 */
#include "testkit/scoring_season.h"

namespace testing_support {

korvant::SeasonState scoringSeason(const std::string& ownFolder) {
    korvant::SeasonState s;
    s.raceNumber = 3;
    s.raceTag = "03";
    s.ownFolder = ownFolder;
    s.savedFolder = ownFolder;
    // From here on the paths are relative texts, not joined to ownFolder, so they depend on the
    // folder they are resolved against.
    s.carSetFolder = "carset\\";
    s.rosterPath = "carset\\drivers2.txt";
    s.saveFilePath = "track\\racesave.bin";
    s.qualResultsPath = "track\\03qual.stn";
    s.raceResultsPath = "track\\03race.stn";
    s.qualRefPath = "races\\03\\03qual.txt";
    s.playerName = "Ann Player";
    s.race.eventName = "Indy 500";
    s.race.trackName = "indy";
    s.race.carCount = 4;
    s.race.aiStrength = 100;
    return s;
}

}  // namespace testing_support
