#pragma once
// Installing the race's car-set data: goNN.bat, mipNN.exe and drivers2.txt of the race folder
// copied into the car-set folder, then goNN.bat run there. refreshCarSet itself is declared in
// sessions.h.
#include <string>
#include <string_view>

#include "platform/files.h"
#include "records/context.h"

namespace simulator {

constexpr std::size_t copyBufferSize = 8192;

// Copies source to destination in the given mode. Returns 0 when copied; 1 when the source
// cannot be opened for reading and writing (missing or read-only) or the copy cannot be
// written, and then the destination stays as it was. The copy is written under a temporary
// name and then put in the destination's place, so the destination is never missing.
int copyRaceFile(std::string_view destination, std::string_view source, platform::FileMode mode);

// The race folder: ownFolder followed by "\races\", raceTag and a separator.
std::string raceFolder(const korvant::SeasonState& state);

}  // namespace simulator
