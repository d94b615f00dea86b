#pragma once
// The qualifying values of the race's drivers: the player's own from the simulator's NNqual.stn
// (which also decides time or speed mode for the run), every computer driver's real one from
// races\NN\NNqual.txt.
#include "records/drivers.h"
#include "records/season.h"

namespace scoring {

// What reading the simulator's qualifying results gave. A file that could not be opened or
// read as far as the player's line gives the host's error code: its values are not to be used.
struct QualifyingRead {
    int error = 0;       // 0 when the file was read
    bool found = false;  // the player's line was found
    bool read() const { return error == 0; }
};

// Reads the simulator's qualifying results (state.qualResultsPath). Switches the run to time
// mode when a line up to the player's holds "Time"; sets record 0's qual_speed or qual_time.
// `found` is false when no line holds the player's name (record 0 is then left as it was).
QualifyingRead readPlayerQualifying(korvant::SeasonState& state, korvant::DriverTable& drivers);

// What reading the real qualifying reference gave.
struct ReferenceReading {
    enum class Status {
        Read,
        Unreadable,     // NNqual.txt could not be opened or read to its end (`error` says why)
        NoDriverNamed,  // no line names a computer driver of the table: no reference at all
    };
    Status status = Status::Read;
    int error = 0;
};

// Reads the real qualifying reference (state.qualRefPath): realQualPos and qual_speed or
// qual_time of records 1 and up, in the mode the state holds. A table with computer drivers
// needs at least one line that names one of them.
ReferenceReading readRealQualifying(const korvant::SeasonState& state,
                                    korvant::DriverTable& drivers);

}  // namespace scoring
