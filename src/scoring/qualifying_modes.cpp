/*
 * Tells speeds from lap times by size alone, so that two sets of qualifying results can be
 * compared before they are mixed. Both line scanners find lines by driver name, cut the text at a
 * fixed column and pass it to kindOfQualifyingValue, which reads just the first word. Anything
 * short, malformed or ambiguous becomes Unknown, and qualifyingValuesDisagree treats Unknown as no
 * evidence of a mismatch. Nothing here keeps state or touches a file.
 */
#include "scoring/qualifying_modes.h"

#include <charconv>
#include <optional>

#include "formats/qualifying_files.h"

namespace scoring {

namespace {

// The two ranges overlap from 100 to 120, where a bare number cannot be told apart; all four
// bounds are inclusive.
constexpr double slowestSpeed = 100.0;
constexpr double fastestSpeed = 300.0;
constexpr double shortestLap = 15.0;
constexpr double longestLap = 120.0;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first word of the text, blanks before it skipped.
std::string_view firstWord(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < text.size() && !isBlank(text[end])) {
        ++end;
    }
    return text.substr(start, end - start);
}

// A whole word as a decimal number; nothing when anything else is in it.
std::optional<double> wholeNumber(std::string_view word) {
    // from_chars stops at the first character it cannot use, so the end check is what rejects a
    // word such as "59.5x". An empty word fails with an error.
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// minutes:seconds as seconds; nothing unless both parts are numbers.
std::optional<double> minutesAndSeconds(std::string_view word) {
    // The word must hold a colon. "1:02.5" gives 1 * 60 + 2.5 = 62.5; a second colon stays in the
    // seconds part and makes it fail.
    const std::size_t colon = word.find(':');
    const std::optional<double> minutes = wholeNumber(word.substr(0, colon));
    const std::optional<double> seconds = wholeNumber(word.substr(colon + 1));
    if (!minutes || !seconds) {
        return std::nullopt;
    }
    return *minutes * 60.0 + *seconds;
}

bool isLapTime(double seconds) {
    return seconds >= shortestLap && seconds <= longestLap;
}

// The text after a column, or nothing when the line is shorter.
std::string_view fromColumn(std::string_view line, std::size_t column) {
    // The bounds test matters because substr throws when the column lies past the end of the line.
    return column < line.size() ? line.substr(column) : std::string_view();
}

}  // namespace

QualifyingValues kindOfQualifyingValue(std::string_view text) {
    const std::string_view word = firstWord(text);
    // A colon rules out a speed, so 1:50 (110 seconds) is a lap time although a bare 110 would be
    // Unknown.
    if (word.find(':') != std::string_view::npos) {
        const std::optional<double> seconds = minutesAndSeconds(word);
        return seconds && isLapTime(*seconds) ? QualifyingValues::LapTimes
                                              : QualifyingValues::Unknown;
    }
    const std::optional<double> value = wholeNumber(word);
    if (!value) {
        return QualifyingValues::Unknown;
    }
    const bool speed = *value >= slowestSpeed && *value <= fastestSpeed;
    const bool lapTime = isLapTime(*value);
    // Equal flags mean both or neither: 110 fits both ranges and 400 fits none, while 218.204 is
    // only a speed and 59.5 only a lap time.
    if (speed == lapTime) {
        return QualifyingValues::Unknown;  // neither, or a value that could be both
    }
    return speed ? QualifyingValues::Speeds : QualifyingValues::LapTimes;
}

QualifyingValues simulatorQualifyingValues(const std::vector<std::string>& lines,
                                           std::string_view playerName) {
    for (const std::string& line : lines) {
        // An empty name would be found in every line, hence the guard. The first line with the
        // name decides, even when its value is Unknown.
        if (!playerName.empty() && line.find(playerName) != std::string::npos) {
            return kindOfQualifyingValue(fromColumn(line, formats::simulatorTimeColumn));
        }
    }
    return QualifyingValues::Unknown;
}

QualifyingValues referenceQualifyingValues(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& driverNames) {
    QualifyingValues found = QualifyingValues::Unknown;
    for (const std::string& line : lines) {
        bool driverLine = false;
        for (const std::string& name : driverNames) {
            driverLine = driverLine || (!name.empty() && line.find(name) != std::string::npos);
        }
        if (!driverLine) {
            continue;
        }
        const QualifyingValues kind =
            kindOfQualifyingValue(fromColumn(line, formats::referenceValueColumn));
        // A value that cannot be told neither sets nor contradicts the kind found so far.
        if (kind == QualifyingValues::Unknown) {
            continue;
        }
        // One speed and one lap time among the drivers' lines settle the answer as Unknown,
        // whatever follows.
        if (found != QualifyingValues::Unknown && found != kind) {
            return QualifyingValues::Unknown;
        }
        found = kind;
    }
    return found;
}

bool qualifyingValuesDisagree(QualifyingValues simulator, QualifyingValues reference) {
    return simulator != QualifyingValues::Unknown && reference != QualifyingValues::Unknown &&
           simulator != reference;
}

std::string_view qualifyingValuesName(QualifyingValues values) {
    switch (values) {
        case QualifyingValues::Speeds:
            return "speeds";
        case QualifyingValues::LapTimes:
            return "lap times";
        case QualifyingValues::Unknown:
            break;
    }
    return "";
}

}  // namespace scoring
