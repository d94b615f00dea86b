#pragma once
// The capture of the simulator's race results into korvant's own NNrace.stn, behind a short
// header that names the race.
#include <string_view>

#include "records/season.h"

namespace scoring {

enum class CaptureStatus {
    Stored,
    SourceUnreadable,  // the simulator's file cannot be opened or read
    CopyUnwritten,     // NNrace.stn of the own folder could not be written
};

// Copies the simulator's file whole, at any length, behind the header into NNrace.stn of the
// current (own) folder, replacing it. When it is not Stored an old NNrace.stn is kept.
CaptureStatus captureRaceResults(const korvant::SeasonState& state,
                                 std::string_view simResultsPath);

}  // namespace scoring
