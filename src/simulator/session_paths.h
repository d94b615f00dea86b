#pragma once
// The path and parameter texts of a simulator session: the game folder found again in the
// track data path, result paths completed once, the options file path and the simulator's
// arguments taken from the typed parameter text.
#include <string>
#include <string_view>
#include <vector>

namespace simulator {

// Cuts "<sep>tracks<sep>TRACK<sep>TRACK.dat", which start-up appended to the game folder,
// off the end of gamePath; "\" and "/" count alike. A path already cut stays as it is.
void cutToGameFolder(std::string& gamePath);

// The game folder of the installation, taken from the car-set folder (the game folder
// followed by "cars\wvydh78\"), with its trailing separator; the car-set folder itself when
// it does not end so.
std::string gameFolderOf(std::string_view carSetFolder);

// Lower-cases the path, then appends `tail` unless the path already contains `marker`.
void completePath(std::string& path, std::string_view marker, std::string_view tail);

// The text without one trailing separator.
std::string withoutTrailingSeparator(std::string_view path);

// The game folder (without its trailing separator) followed by "\gameopts.cfg".
std::string optionsFilePath(std::string_view gameFolder);

// The simulator's arguments: the text before the first space, then the text after it. An
// empty first part gives no arguments, an empty rest the first part alone.
std::vector<std::string> simulatorArguments(std::string_view parameterText);

}  // namespace simulator
