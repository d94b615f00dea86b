/*
 * Works on path and parameter texts alone, without touching the disk. The game folder is found
 * from the car-set folder or by cutting a track data path; the other functions complete result
 * paths, build the options path and split typed parameters. cutToGameFolder and completePath work
 * in place on stored texts and look for their marker first, so that a later session does not cut
 * or append twice.
 */
#include "simulator/session_paths.h"

#include <algorithm>

#include "formats/simulator_setup.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/race_files.h"

namespace simulator {
namespace {

constexpr std::string_view tracksFolder = "tracks";

// True when the text after "tracks<sep>" names exactly TRACK<sep>FILE.
bool isTrackDataTail(std::string_view tail) {
    const auto separators = std::count_if(tail.begin(), tail.end(), platform::isSeparator);
    return separators == 1 && !platform::isSeparator(tail.front()) &&
           !platform::isSeparator(tail.back());
}

}  // namespace

std::string gameFolderOf(std::string_view carSetFolder) {
    const std::string_view subfolder = korvant::carSetSubfolder;
    // The size test comes first so that the subtraction cannot wrap on a short folder.
    const bool below =
        carSetFolder.size() >= subfolder.size() &&
        platform::lowerCase(carSetFolder.substr(carSetFolder.size() - subfolder.size())) ==
            subfolder;
    return std::string(below ? carSetFolder.substr(0, carSetFolder.size() - subfolder.size())
                             : carSetFolder);
}

void cutToGameFolder(std::string& gamePath) {
    const std::size_t markerLength = tracksFolder.size() + 2;
    // "c:\game\tracks\indy\indy.dat" matches at 7, the tail starts at 15 and the path is cut to
    // "c:\game". The search runs from the end, so an earlier "tracks" folder in the same path is
    // not the one cut.
    for (std::size_t at = gamePath.size(); at-- > 0;) {
        if (!platform::isSeparator(gamePath[at]) ||
            gamePath.compare(at + 1, tracksFolder.size(), tracksFolder) != 0 ||
            at + markerLength > gamePath.size() ||
            !platform::isSeparator(gamePath[at + markerLength - 1])) {
            continue;
        }
        const std::string_view tail = std::string_view(gamePath).substr(at + markerLength);
        if (!tail.empty() && isTrackDataTail(tail)) {
            // A game folder at the root keeps its separator so that it still names the root.
            gamePath.resize(at == 0 ? 1 : at);
            return;
        }
    }
}

void completePath(std::string& path, std::string_view marker, std::string_view tail) {
    platform::lowerCaseInPlace(path);
    // The marker must be lower case, since the path has just been lowered; the tail keeps its own
    // case until the next call.
    if (path.find(marker) == std::string::npos) {
        path.append(tail);
    }
}

std::string withoutTrailingSeparator(std::string_view path) {
    // A lone separator stays, so the root still names a folder.
    if (path.size() > 1 && platform::isSeparator(path.back())) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::string optionsFilePath(std::string_view gameFolder) {
    return withoutTrailingSeparator(gameFolder) + "\\" + formats::optionsFileName;
}

std::vector<std::string> simulatorArguments(std::string_view parameterText) {
    const std::size_t space = parameterText.find(' ');
    // Only the first space splits: "a b c" gives "a" and "b c".
    const std::string_view first = parameterText.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view() : parameterText.substr(space + 1);
    std::vector<std::string> arguments;
    if (!first.empty()) {
        arguments.emplace_back(first);
        if (!rest.empty()) {
            arguments.emplace_back(rest);
        }
    }
    return arguments;
}

}  // namespace simulator
