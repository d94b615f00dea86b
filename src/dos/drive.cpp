/*
 * Turns DOS path texts into lists of names below a host folder, and keeps the drive's state:
 * current folder, space left and a count of changes. open builds the drive first and then resolves
 * the start folder against it. resolve works out the drive letter, the current folder and the dots
 * on the text alone, and only then asks the tree for the spelling of the names.
 */
#include "dos/drive.h"

#include <array>

#include "platform/paths.h"
#include "platform/text.h"

namespace dos {

namespace {

constexpr std::array<std::string_view, 12> deviceNames = {
    "nul", "con", "prn", "aux", "com1", "com2", "com3", "com4", "lpt1", "lpt2", "lpt3", "clock$"};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string deviceOf(std::string_view name) {
    // Only the part before the first dot counts, so "NUL.TXT" is the device "nul".
    std::string base = platform::lowerCase(name.substr(0, name.find('.')));
    for (const std::string_view device : deviceNames) {
        if (base == device) {
            return base;
        }
    }
    return {};
}

bool isDeviceName(std::string_view name) {
    return !deviceOf(name).empty();
}

std::optional<Drive> Drive::open(const std::string& gameFolder, std::string_view startFolder,
                                 platform::ConfinedTree::Resolution resolution) {
    auto tree = platform::ConfinedTree::open(gameFolder, resolution);
    if (!tree) {
        return std::nullopt;
    }
    Drive drive(std::move(*tree));
    DriveError error = DriveError::None;
    // The current folder is still the root here, so a relative start folder is taken from the
    // root. A failure is not reported; the root simply stays current.
    const auto start = drive.resolve(startFolder, error);
    if (start && drive.tree_.kindOf(start->path) == platform::ConfinedTree::Kind::Folder) {
        drive.current_ = start->path;
    }
    return drive;
}

std::optional<DriveName> Drive::resolve(std::string_view dosPath, DriveError& error) const {
    error = DriveError::None;
    if (dosPath.size() >= 2 && dosPath[1] == ':' && isLetter(dosPath[0])) {
        if (dosPath[0] != 'c' && dosPath[0] != 'C') {
            error = DriveError::InvalidDrive;
            return std::nullopt;
        }
        dosPath.remove_prefix(2);
    }
    DrivePath path;
    // Tested after "C:" is removed: "C:\X" starts at the root, while "C:X" and "X" start at the
    // current folder.
    if (dosPath.empty() || !platform::isSeparator(dosPath.front())) {
        path = current_;
    }
    std::size_t start = 0;
    // Empty names from doubled or trailing separators are skipped. With CARS current,
    // "..\TRACKS\.\MONZA" drops CARS, adds TRACKS, ignores "." and adds MONZA.
    while (start <= dosPath.size()) {
        std::size_t end = start;
        while (end < dosPath.size() && !platform::isSeparator(dosPath[end])) {
            ++end;
        }
        const std::string_view name = dosPath.substr(start, end - start);
        if (name == "..") {
            if (!path.empty()) {
                path.pop_back();  // at the root ".." stays at the root, as in DOS
            }
        } else if (!name.empty() && name != ".") {
            path.emplace_back(name);
        }
        start = end + 1;
    }
    DriveName resolved;
    resolved.path = tree_.spelled(path);
    if (!resolved.path.empty()) {
        resolved.deviceName = deviceOf(resolved.path.back());
        resolved.device = !resolved.deviceName.empty();
    }
    return resolved;
}

std::pair<std::string, std::string> Drive::splitLast(std::string_view dosPath) {
    std::size_t nameStart = platform::afterLastBackslash(dosPath);
    // A drive prefix belongs to the folder part even without a backslash: "C:A.TXT" gives "C:" and
    // "A.TXT".
    if (nameStart == 0 && dosPath.size() >= 2 && dosPath[1] == ':') {
        nameStart = 2;
    }
    return {std::string(dosPath.substr(0, nameStart)), std::string(dosPath.substr(nameStart))};
}

std::string Drive::dosText(const DrivePath& path) {
    std::string text = "C:";
    for (const std::string& name : path) {
        text += "\\" + platform::upperCase(name);
    }
    return path.empty() ? text + "\\" : text;
}

bool Drive::fitsDosFolder(const DrivePath& folder) {
    // The drive letter and colon are not counted: "\CARS\WVYDH78" measures 13, the root 1.
    return dosText(folder).size() - std::string_view("C:").size() <= longestFolderText;
}

bool Drive::takeSpace(std::uint64_t bytes) {
    // Compared before subtracting, since the unsigned counter would otherwise wrap round to a huge
    // value.
    if (bytes > spaceLeft_) {
        return false;
    }
    spaceLeft_ -= bytes;
    noteChange();
    return true;
}

std::string Drive::currentText() const {
    return dosText(current_);
}

}  // namespace dos
