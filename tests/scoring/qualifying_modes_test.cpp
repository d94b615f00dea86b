/*
 * Checks how qualifying values are told apart as speeds or lap times. A single text is judged
 * first, by its form and size; that judgement is then applied to the player's line in the
 * simulator's results and to the lines of the known drivers in the reference file. The last test
 * compares two such answers, where a conflict is reported only if both are certain. Unknown is an
 * ordinary answer throughout: it covers text that is no number, ambiguous sizes, missing drivers
 * and lines that contradict each other.
 */
#include "scoring/qualifying_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scoring_test {
namespace {

using scoring::QualifyingValues;

TEST(QualifyingValueKind, SpeedsAndLapTimesByTheirSize) {
    struct Case {
        const char* text;
        QualifyingValues kind;
    };
    // The values sit close to the limits on purpose. Plain numbers are lap times up to 99.9 and
    // speeds from 121.5 to 300, with the range between left undecided. Written with a colon, a lap
    // may be as long as 2:00.000, since the form already rules out a speed.
    const Case cases[] = {
        {"218.204", QualifyingValues::Speeds},
        {"  221.466  ", QualifyingValues::Speeds},
        {"300", QualifyingValues::Speeds},
        {"121.5", QualifyingValues::Speeds},
        {" 0:41.205", QualifyingValues::LapTimes},
        {"1:23.456", QualifyingValues::LapTimes},
        {"0:15.000", QualifyingValues::LapTimes},
        {"2:00.000", QualifyingValues::LapTimes},
        {"59.5", QualifyingValues::LapTimes},
        {"15", QualifyingValues::LapTimes},
        {"99.9", QualifyingValues::LapTimes},
        // Either could be meant, or neither: no judgement.
        {"100.000", QualifyingValues::Unknown},
        {"110.25", QualifyingValues::Unknown},
        {"120", QualifyingValues::Unknown},
        {"2:00.001", QualifyingValues::Unknown},
        {"0:14.999", QualifyingValues::Unknown},
        {"300.5", QualifyingValues::Unknown},
        {"14.9", QualifyingValues::Unknown},
        {"0", QualifyingValues::Unknown},
        {"", QualifyingValues::Unknown},
        {"DNQ", QualifyingValues::Unknown},
        {"218.2mph", QualifyingValues::Unknown},
        {"1:xx", QualifyingValues::Unknown},
        {":41.2", QualifyingValues::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scoring::kindOfQualifyingValue(c.text), c.kind) << "'" << c.text << "'";
    }
}

// A line with `value` at `column`, the name before it.
std::string lineWith(const std::string& name, std::size_t column, const std::string& value) {
    std::string line = " 1  #1  " + name;
    // Pads the line with blanks up to the column. The fixed start takes 8 characters, so a name
    // longer than column - 8 would be cut.
    line.resize(column, ' ');
    return line + value;
}

TEST(QualifyingValueKind, OfTheSimulatorsPlayerLine) {
    const std::vector<std::string> speeds = {"Pos Car   Driver   Speed",
                                             lineWith("Bob Racer", 49, "221.000"),
                                             lineWith("Ann Player", 49, "218.204")};
    // The time starts two columns further left than the speeds and has a leading blank, so the
    // reading must cope with both positions.
    const std::vector<std::string> times = {"Pos Car   Driver   Time",
                                            lineWith("Ann Player", 47, " 0:41.205")};
    EXPECT_EQ(scoring::simulatorQualifyingValues(speeds, "Ann Player"), QualifyingValues::Speeds);
    EXPECT_EQ(scoring::simulatorQualifyingValues(times, "Ann Player"), QualifyingValues::LapTimes);
    EXPECT_EQ(scoring::simulatorQualifyingValues(speeds, "Cy Nobody"), QualifyingValues::Unknown);
    // An empty name is contained in every line, so it needs an answer of its own and must not
    // match the first driver.
    EXPECT_EQ(scoring::simulatorQualifyingValues(speeds, ""), QualifyingValues::Unknown);
}

TEST(QualifyingValueKind, OfTheReferencesDriverLines) {
    const std::vector<std::string> names = {"Bob Racer", "Carl Fast"};
    const std::string header = " Real qualifying   Speed (mph)";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        QualifyingValues kind;
    };
    // Only lines of the named drivers count, and among them only values that can be judged. One
    // certain value is enough for an answer, but two certain values of different kinds cancel each
    // other out.
    const Case cases[] = {
        {"speeds",
         {header, lineWith("Bob Racer", 27, "218.204"), lineWith("Carl Fast", 27, "217.5")},
         QualifyingValues::Speeds},
        {"lap times", {lineWith("Bob Racer", 27, " 0:41.180")}, QualifyingValues::LapTimes},
        {"lines of other drivers do not count",
         {lineWith("Dan Other", 27, " 0:41.180"), lineWith("Bob Racer", 27, "218.204")},
         QualifyingValues::Speeds},
        {"a value that cannot be told is passed over",
         {lineWith("Bob Racer", 27, "110.0"), lineWith("Carl Fast", 27, "0:41.5")},
         QualifyingValues::LapTimes},
        {"values that disagree",
         {lineWith("Bob Racer", 27, "218.2"), lineWith("Carl Fast", 27, "0:41.5")},
         QualifyingValues::Unknown},
        {"no driver's line", {header}, QualifyingValues::Unknown},
        {"a short line", {" 1  Bob Racer"}, QualifyingValues::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scoring::referenceQualifyingValues(c.lines, names), c.kind) << c.what;
    }
}

// The order of the two arguments makes no difference. An unknown side never counts as a conflict,
// so a file that could not be judged raises no objection by itself.
TEST(QualifyingValueKind, DisagreeOnlyWhenBothAreKnown) {
    using V = QualifyingValues;
    EXPECT_TRUE(scoring::qualifyingValuesDisagree(V::Speeds, V::LapTimes));
    EXPECT_TRUE(scoring::qualifyingValuesDisagree(V::LapTimes, V::Speeds));
    EXPECT_FALSE(scoring::qualifyingValuesDisagree(V::Speeds, V::Speeds));
    EXPECT_FALSE(scoring::qualifyingValuesDisagree(V::LapTimes, V::LapTimes));
    EXPECT_FALSE(scoring::qualifyingValuesDisagree(V::Unknown, V::Speeds));
    EXPECT_FALSE(scoring::qualifyingValuesDisagree(V::LapTimes, V::Unknown));
}

}  // namespace
}  // namespace scoring_test
