#pragma once
// The player's own DOSBox settings that korvant's locked-down DOSBox configuration keeps:
// speed, display, memory, sound cards and joystick, as the player set them in DOSBox's own
// configuration file. Nothing that names a file, a folder, a port or the network, and no
// [autoexec], so that no configuration can mount a folder or write outside the game.
#include <cstddef>
#include <string>
#include <string_view>

namespace dos {

// The longest configuration file read for its settings.
constexpr std::size_t longestDosboxConfiguration = 256 * 1024;

// The lines of `configuration` (a DOSBox configuration file's text) whose section and key are
// on korvant's list, each under its section's header, as "[section]\nkey=value\n"; the
// section and key names in lower case, the value as written. Lines of other sections or keys,
// comments and values with control characters are left out.
std::string safeDosboxSettings(std::string_view configuration);

// The host path of the player's DOSBox 0.74 configuration file (dosbox-0.74-3.conf, -0.74-2
// or -0.74, the first there): in ~/.dosbox on POSIX, in %LOCALAPPDATA%\DOSBox on Windows, as
// this program's own environment gives them. Empty when there is none.
std::string userDosboxConfiguration();

// safeDosboxSettings of the player's configuration file; empty when there is none or it
// cannot be read whole.
std::string userDosboxSettings();

}  // namespace dos
