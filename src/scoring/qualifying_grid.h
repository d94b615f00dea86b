#pragma once
// The qualifying grid: the computer drivers' times follow the real qualifying, the player's
// is scaled by the race's AI cars strength, the times go into the simulator's racesave.bin
// and the grid order into the report NNqual_r.stn of korvant's own folder.
#include <string>

#include "records/drivers.h"
#include "records/season.h"

namespace scoring {

// How a grid computation ended; all but Computed leave the grid unusable for the race.
enum class GridStatus {
    Computed,
    PlayerNotFound,   // no line of the simulator's file holds the player's name
    StrengthTooHigh,  // the race's AI cars strength is 200 or more
    SaveUnreadable,   // racesave.bin cannot be opened, examined or read
    SaveTooShort,     // racesave.bin is too short to hold every driver's record: no saved game
    SaveIncomplete,   // a lap time could not be written into racesave.bin
    ReportUnwritten,  // NNqual_r.stn could not be written (an old one is kept)
};

// Computes the grid from `drivers` (as the qualifying readers left them) and writes
// racesave.bin (state.saveFilePath, only the two bytes at each record's offset) and
// NNqual_r.stn; the records get their grid times and `qualifyingOrder` the records in grid
// order. `playerFound` is what readPlayerQualifying returned. When the player's line was not
// found or the strength is 200 or more nothing is read or written; when racesave.bin cannot be
// read it stays as it was and no NNqual_r.stn is written.
GridStatus computeQualifyingGrid(const korvant::SeasonState& state, korvant::DriverTable& drivers,
                                 korvant::DriverTable& qualifyingOrder, bool playerFound);

// The text of the qualifying report for a grid, byte for byte before text mode turns its
// line feeds into CR LF.
std::string qualifyingReportText(const korvant::SeasonState& state,
                                 const korvant::DriverTable& qualifyingOrder);

}  // namespace scoring
