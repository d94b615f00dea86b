#pragma once
// Race 3 at "indy" for the scoring's tests and fuzz targets: the season state as start-up and
// the sessions leave it, with the car set's roster in carset\, the simulator's files in
// track\ and the race's reference in races\03\ below korvant's own folder.
#include <string>

#include "records/season.h"

namespace testing_support {

// "Indy 500" at "indy", 4 cars, AI cars strength 100, the player "Ann Player", speed mode.
korvant::SeasonState scoringSeason(const std::string& ownFolder);

}  // namespace testing_support
