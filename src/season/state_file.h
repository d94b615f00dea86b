#pragma once
// The season state file korvant.ini in the program's own folder (its bytes are
// formats/season_files.h's), the boxes for a file that cannot be used, and the installation
// checks that follow from the simulator path stored in it.
#include <string>
#include <string_view>

#include "records/context.h"
#include "records/race_files.h"
#include "screen/graphics.h"

namespace korvant {

// The folder of a simulator path: the text up to and including its last separator, each
// separator written as a backslash ("c:\indycar\" for c:\indycar\indy.exe).
std::string gameFolderOf(std::string_view gamePath);

// ownFolder = the working folder as the host reports it; savedFolder = the same, lower-cased.
void rememberOwnFolder(Context& ctx);

// Reads korvant.ini, or creates it and asks for the simulator's path (of a file, not a
// folder) when there is none.
// Leaves ctx.stateFile open and sets raceNumber and gamePath (lower case). Ends the program
// after its message box when the file is damaged or the user leaves the path prompt, and
// after a box naming the system's reason when it cannot be examined, opened or read (the file
// then kept). True at a first start (no korvant.ini was there).
bool loadOrCreateStateFile(screen::Graphics& gfx, Context& ctx);

// Sets gameExeName, carSetFolder and rosterPath from gamePath and checks that the car set's
// archive and roster exist; ends the program after its message box when one is missing. A
// gamePath relative to the own folder is first prefixed with that folder, so that every
// derived path names the same file from the game folder too.
void checkInstallation(screen::Graphics& gfx, Context& ctx);

// Writes byte 0 for the current raceNumber into the existing korvant.ini of the own folder;
// the path stays. The file is flushed to disk and closed. False when the file cannot be
// opened, written, flushed or closed.
bool writeRaceNumber(Context& ctx);

// The box of a korvant.ini that could not be written at a first start, then exit status 1.
[[noreturn]] void failStateFileUnwritten(screen::Graphics& gfx, int error);
// Writes korvant.ini whole at a first start (a full disk or a failing write leaves no half
// file that a later start would refuse); the box above when it cannot be.
void writeFirstStateFile(screen::Graphics& gfx, std::string_view path, std::string_view bytes);

}  // namespace korvant
