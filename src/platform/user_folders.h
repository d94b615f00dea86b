#pragma once
// Where an installed program finds its own files and keeps the user's: the folder of the
// running executable, the user's configuration and data folders (XDG base directories), and
// making a folder with its parents. Every path here is a host path, not a DOS path text.
#include <string>
#include <string_view>

namespace platform {

// The folder of the running program's executable, with a trailing "/"; empty when the host
// cannot tell.
std::string ownProgramFolder();

// $XDG_CONFIG_HOME, else $HOME/.config; empty when neither is set (or not absolute).
std::string userConfigFolder();
// $XDG_DATA_HOME, else $HOME/.local/share; empty when neither is set (or not absolute).
std::string userDataFolder();

// The same two from given values of the variables (nullptr: unset), for tests.
std::string userFolderFrom(const char* xdgValue, const char* home, std::string_view homeRelative);

// Makes a folder and every missing parent, as `mkdir -p`; false (with errno's text in
// `reason`) when one cannot be made or a part exists and is not a folder.
bool makeFolders(const std::string& path, std::string& reason);

// Gives the file the execute bits wherever it has read bits (chmod a+X for a file); false
// when the host refuses.
bool makeExecutable(const std::string& path);

// True when the host path names an existing folder.
bool isFolder(const std::string& path);

// The absolute form of a host path (against the current folder), "." and ".." taken out
// where the folders exist; the path itself when it cannot be resolved.
std::string absoluteFolder(const std::string& path);

}  // namespace platform
