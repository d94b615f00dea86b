#pragma once
// The race the car set was prepared for: korvant copies the race's goNN.bat into the car-set
// folder before a race, so the goNN.bat written last there names the race, and the first word
// of it that is a track folder of the simulator names its track.
#include <cstdint>

#include "session_word.h"

namespace standin {

// The defaults of a session run in the simulator's folder (the current folder), with the
// given seed. Race tag and track stay empty when no prepared race is found.
SessionDefaults preparedRace(std::uint32_t seed);

}  // namespace standin
