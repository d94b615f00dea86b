#pragma once
// A season folder for the korvant fuzz targets, in the scratch folder: a simulator in sim/
// with its car set and two tracks, a two-race korvant.cal and both races' reference files,
// and in-process runs of korvant with a few scripted keys.
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzing {

// The simulator path korvant.ini names in the seeds (relative to the season folder).
constexpr std::string_view seasonGamePath = "sim\\indy.exe";

// A roster of nine header lines, the player and one computer driver, CR LF ends.
std::string seasonRoster();
// korvant.cal of two races (michigan, detroit), CR LF ends.
std::string seasonCalendar();
// korvant.ini bytes: the race byte, the path's length, the path.
std::string stateFileBytes(std::uint8_t raceByte, std::string_view path);

// Writes everything but korvant.ini and korvant.cal into the (fresh) scratch folder.
void installSeason();

// Runs korvant in-process with the headless presenter: "n" at the car-set refresh, then ESC,
// and a few more keys for message boxes. Returns the exit status, or -1 when it asked for
// more keys than the script held.
int runKorvantBriefly();

}  // namespace fuzzing
