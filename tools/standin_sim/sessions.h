#pragma once
// The two sessions of the stand-in simulator and the files they leave in the track folder:
// NNqual.stn and racesave.bin after qualifying, NNrace.stn after a race.
#include <string>
#include <vector>

#include "field.h"
#include "session_word.h"

namespace standin {

constexpr int raceLaps = 30;

// What a session did, for the log: the files written and the ones that could not be.
struct SessionReport {
    std::vector<std::string> lines;
};

SessionReport runQualifying(const SessionRequest& request, const std::vector<Driver>& field,
                            int strength);
SessionReport runRace(const SessionRequest& request, const std::vector<Driver>& field,
                      int strength);

}  // namespace standin
