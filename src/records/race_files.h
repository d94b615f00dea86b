#pragma once
// Names of the per-race and season files in korvant's own folder and the race folders. NN is
// the race number in two digits ("03" for race 3).
#include <string>
#include <string_view>

#include "platform/paths.h"
#include "platform/text.h"
#include "records/season.h"

namespace korvant {

constexpr const char* stateFileName = "korvant.ini";
constexpr const char* calendarFileName = "korvant.cal";
constexpr const char* databaseFileName = "korvant.pts";
constexpr const char* databaseTempFileName = "korvant.tmp";
// The lock korvant holds on its season folder while it runs.
constexpr const char* seasonLockFileName = "korvant.lck";
constexpr const char* carSetName = "wvydh78";
constexpr const char* carSetSubfolder = "cars\\wvydh78\\";

// The race number as two decimal characters, a "0" in front below 10.
inline std::string twoDigits(int raceNumber) {
    std::string tag = std::to_string(raceNumber);
    return tag.size() < 2 ? "0" + tag : tag;
}

// A file of korvant's own (season) folder by its full path: ownFolder + "\" + name (the name
// alone while no own folder is known). korvant names its own files so, whatever folder is
// current while a child program runs.
inline std::string ownFile(const SeasonState& state, std::string_view name) {
    return platform::joinPath(state.ownFolder, name);
}

// The folder of a race below korvant's own folder, lower-cased: ownFolder + "\races\NN\".
inline std::string raceFolderPath(const SeasonState& state, int raceNumber) {
    return platform::lowerCase(
        platform::joinPath(state.ownFolder, "races\\" + twoDigits(raceNumber) + "\\"));
}

// A file of a race folder named after the race, lower-cased: the race folder + "NN" + name
// ("...\races\07\07qual.txt" for race 7 and "qual.txt").
inline std::string raceFilePath(const SeasonState& state, int raceNumber, std::string_view name) {
    return raceFolderPath(state, raceNumber) +
           platform::lowerCase(twoDigits(raceNumber) + std::string(name));
}

// NNqual_r.stn: the qualifying report of the grid korvant computed.
inline std::string qualifyingReportName(std::string_view tag) {
    return std::string(tag) + "qual_r.stn";
}
// NNrace.stn: the captured race results (also the simulator's race results file name).
inline std::string raceReportName(std::string_view tag) {
    return std::string(tag) + "race.stn";
}
// NNstand.stn: the standings after the race.
inline std::string standingsReportName(std::string_view tag) {
    return std::string(tag) + "stand.stn";
}
// NNqual.stn: the simulator's qualifying results.
inline std::string simulatorQualifyingName(std::string_view tag) {
    return std::string(tag) + "qual.stn";
}

}  // namespace korvant
