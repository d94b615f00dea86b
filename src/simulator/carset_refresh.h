#pragma once
// Installing the race's car-set data: goNN.bat, mipNN.exe and drivers2.txt of the race folder
// copied into the car-set folder, then goNN.bat run there.
#include <string>
#include <string_view>

#include "platform/files.h"
#include "records/context.h"
#include "records/race_files.h"
#include "records/season.h"
#include "screen/graphics.h"

namespace simulator {

constexpr std::size_t copyBufferSize = 8192;

// Copies source to destination in the given mode. Returns 0 when copied; 1 when the source
// cannot be opened for reading and writing (missing or read-only) or the copy cannot be
// written, and then the destination stays as it was. The copy is written as a new file (see
// platform::NewFile) and then put in the destination's place, so the destination is never
// missing and no other file of the car set is touched.
int copyRaceFile(std::string_view destination, std::string_view source, platform::FileMode mode);

// The question, the copies of the race's car-set files and the batch file run.
void refreshCarSet(screen::Graphics& gfx, korvant::Context& ctx);

}  // namespace simulator
