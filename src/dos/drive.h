#pragma once
// Drive C: of a race batch file: a host folder (the game folder) that is the whole drive, a
// current folder inside it, and DOS path texts resolved within it. "\" and "C:\" are the
// drive's root, ".." at the root stays there, "C:" alone is the current folder, any other
// drive letter is refused, and every name is resolved beneath the game folder (see
// platform/confined_tree.h): nothing outside it can be reached.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/confined_tree.h"

namespace dos {

using DrivePath = platform::ConfinedTree::Path;

// What a DOS path text resolved to.
struct DriveName {
    DrivePath path;          // names below the root, as spelled in their folders
    bool device = false;     // the last name is a DOS device (NUL, CON, PRN, AUX, COMn, LPTn)
    std::string deviceName;  // the device in lower case ("nul", "con", ...)
};

enum class DriveError { None, InvalidDrive };

// True for a DOS device name: the name part before any extension is a device, in any case.
bool isDeviceName(std::string_view name);
// The device a name stands for, in lower case, or empty.
std::string deviceOf(std::string_view name);

class Drive {
public:
    // The drive for `gameFolder` (a host path) with `startFolder` (a DOS path text, such as
    // "\CARS\WVYDH78") current; a start folder that is not there leaves the root current.
    static std::optional<Drive> open(
        const std::string& gameFolder, std::string_view startFolder,
        platform::ConfinedTree::Resolution resolution = platform::ConfinedTree::Resolution::Kernel);

    // Resolves a DOS path text; nothing (with `error` set) for another drive.
    std::optional<DriveName> resolve(std::string_view dosPath, DriveError& error) const;
    // The folder part of a DOS path text (everything before its last name) and that name.
    static std::pair<std::string, std::string> splitLast(std::string_view dosPath);

    const DrivePath& current() const { return current_; }
    void setCurrent(DrivePath folder) { current_ = std::move(folder); }
    // "C:\" followed by the current folder's names in upper case, as DOS shows it.
    std::string currentText() const;
    // The DOS text of a path of the drive ("C:\CARS\WVYDH78\DRIVERS2.TXT").
    static std::string dosText(const DrivePath& path);

    const platform::ConfinedTree& tree() const { return tree_; }

    // DOS keeps a folder's path (after the drive, "\CARS\WVYDH78") to 64 characters.
    static constexpr std::size_t longestFolderText = 64;
    static bool fitsDosFolder(const DrivePath& folder);

    // The free space of the drive as the batch run sees it: every byte written takes from it
    // and a write that does not fit is refused, so that no batch fills the host's disk.
    void limitSpace(std::uint64_t bytes) { spaceLeft_ = bytes; }
    std::uint64_t spaceLeft() const { return spaceLeft_; }
    // Takes `bytes` of the space; false (taking nothing) when they do not fit.
    bool takeSpace(std::uint64_t bytes);

    // Counts the changes made on the drive (every write, and what is noted): a batch file
    // being run is read again after one.
    void noteChange() { ++changes_; }
    std::uint64_t changes() const { return changes_; }

private:
    explicit Drive(platform::ConfinedTree tree) : tree_(std::move(tree)) {}
    platform::ConfinedTree tree_;
    DrivePath current_;
    std::uint64_t spaceLeft_ = UINT64_MAX;
    std::uint64_t changes_ = 0;
};

}  // namespace dos
