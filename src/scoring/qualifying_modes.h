#pragma once
// Whether the simulator's qualifying results and the race's real qualifying hold the same kind
// of value. The simulator saves speeds or lap times as it was set; the reference holds what
// its author wrote. A grid from speeds against lap times puts every computer driver at a
// nonsense time, so the qualifying step checks the two first. Values are told apart by their
// size, as the simulator's files show them: speeds about 100 to 300 mph, lap times about 15
// to 120 seconds (a time text with a colon is always a lap time).
#include <string>
#include <string_view>
#include <vector>

namespace scoring {

enum class QualifyingValues {
    Unknown,  // no value, or one that could be either, or values that disagree
    Speeds,
    LapTimes,
};

// What one value text holds ("218.204", " 0:41.205", "59.5").
QualifyingValues kindOfQualifyingValue(std::string_view text);

// What the player's line of the simulator's NNqual.stn holds (its value from column 47);
// Unknown when no line holds the player's name.
QualifyingValues simulatorQualifyingValues(const std::vector<std::string>& lines,
                                           std::string_view playerName);

// What the lines of the reference NNqual.txt that hold a driver's name hold (their values from
// column 27): the kind every one that can be told agrees on, else Unknown.
QualifyingValues referenceQualifyingValues(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& driverNames);

// True when both kinds are known and differ.
bool qualifyingValuesDisagree(QualifyingValues simulator, QualifyingValues reference);

// "speeds" or "lap times" (empty for Unknown).
std::string_view qualifyingValuesName(QualifyingValues values);

}  // namespace scoring
