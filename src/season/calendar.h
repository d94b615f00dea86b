#pragma once
// The calendar step of korvant's start-up: korvant.cal (its lines are formats/season_files.h's)
// checked against the race number, the current race's entry taken from its line, the track
// paths and the race folder's file paths, and the box for each calendar or track error.
#include <string>
#include <string_view>

#include "records/context.h"
#include "records/race_files.h"
#include "records/season.h"
#include "screen/graphics.h"

namespace korvant {

// The calendar step of start-up, with the own folder current: sets raceCount, the current race,
// the track paths (gamePath becomes the track data file) and qualRefPath. Ends the program
// after its message box on a calendar or track error; sets stopRequested after its message box
// when the race's real qualifying file is missing.
void readCalendar(screen::Graphics& gfx, Context& ctx);

}  // namespace korvant
