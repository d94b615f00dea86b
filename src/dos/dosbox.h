#pragma once
// DOS programs on a host that cannot run them: recognising one, and running it through DOSBox
// (the program KORVANT_DOSBOX names, `dosbox` on the PATH, or DOSBox where its Windows
// installers put it) with the current folder mounted as drive C:, made current, and the
// program started there with its command tail. DOSBox runs locked down: with korvant's own
// configuration alone (no configuration of the game folder is read, and of the user's only
// the settings dosbox_settings.h keeps), in
// secure mode before the program starts (no DOS program can mount a folder), and with this
// program's own environment.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/drive.h"
#include "platform/process.h"

namespace dos {

// The longest command tail DOS holds (the PSP's 127 bytes less the closing CR).
constexpr std::size_t maxCommandTail = 126;

// True when the host file is a DOS program: it begins with "MZ" (or "ZM") and is no Windows
// program (whose "MZ" header leads to a "PE" header), or its name ends in ".com" and it is
// not a host executable (a "#!" script or an ELF file).
bool isDosProgram(const std::string& hostFile);

// The same for a program's first bytes (at least 4 when the file has them) and its name.
bool isDosProgramImage(std::string_view head, std::string_view name);

// True for a DOS 8.3 file name ("MIP03.EXE"): up to 8 characters, optionally a dot and up to
// 3 more, of the characters DOS allows in names.
bool isDosFileName(std::string_view name);

// The DOSBox to run DOS programs in: the program KORVANT_DOSBOX names when it is set (a path,
// taken when it names a file, or a name looked up on the PATH; see dosboxSetting), else `dosbox` on
// the PATH, else DOSBox in a folder its installers use below the Program Files folders
// (DOSBox-0.74-3, DOSBox-0.74, DOSBox Staging, DOSBox-X). Empty when none is found.
std::string findDosbox();

// The value of KORVANT_DOSBOX as the user meant it: without blanks around it and without one
// pair of double quotes around it (as Windows users write a path with blanks); nothing when
// it is not set or empty.
std::optional<std::string> dosboxSetting();

// The setting's value when KORVANT_DOSBOX is set but names no program; nothing otherwise.
std::optional<std::string> badDosboxSetting();

// The command tail DOS gives a program for these arguments: each preceded by one space.
std::string dosCommandTail(const std::vector<std::string>& arguments);

// True when DOS can hold the tail and DOSBox's shell passes it on unchanged: at most 126
// characters, none of them "<", ">", "|" (redirection, pipes), "%" (variables) or a control
// character.
bool isPassableCommandTail(std::string_view tail);

// The arguments, after DOSBox's own name, that run `program` (an 8.3 name, or a DOS path of
// 8.3 names) with `tail`: the configuration file `configuration` (a host path) in place of
// any other, DOSBox's current folder mounted as C: (so that no folder name passes DOSBox's
// command parsing), C: made current, `dosFolder` (a DOS folder of C:, when given) made
// current, secure mode switched on, the program started, DOSBox ended.
std::vector<std::string> dosboxArguments(const std::string& configuration, std::string_view program,
                                         std::string_view tail, std::string_view dosFolder = {});

// korvant's DOSBox configuration: the player's own safe settings (`settings`, as
// dosbox_settings.h makes them), DOSBox's defaults for everything else, and the capture
// folder `captures` (a host folder of korvant's scratch folder).
std::string dosboxConfiguration(const std::string& captures, std::string_view settings);

// Runs the DOS program `program` of the current folder through DOSBox and waits for it.
// Returns DOSBox's exit status (DOSBox does not pass on the program's), runNoDosbox,
// runBadDosboxSetting,
// runCommandTailRefused, or runNotStarted when the name is no 8.3 name or DOSBox cannot
// be started.
int runDosProgram(std::string_view program, std::string_view tail,
                  const platform::host::ChildSetup& setup = {});

// Runs the DOS program `program` of a race batch file's drive through DOSBox: the game folder
// mounted as C:, the drive's current folder made current there, so that a name means the
// same to the program as to the batch file. Every name of the program's path and of the
// current folder must be an 8.3 name, or runOutsideDosNames is returned. `setup`'s working
// folder is replaced by the game folder.
int runDosProgramOnDrive(const Drive& drive, const DrivePath& program, std::string_view tail,
                         platform::host::ChildSetup setup);

}  // namespace dos
