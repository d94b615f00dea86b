// The result files' codecs: result lines, the capture's header, database lines, the
// qualifying report written and read back, and the standings report's fixed parts.
#include "formats/result_files.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/record_lines.h"

namespace {

TEST(ResultLines, AreLinesWhoseFirstHashIsNotFollowedByASpace) {
    const std::pair<std::string_view, bool> cases[] = {
        {" 1   #12  1", true},
        {"#7", true},
        {"Pos  # Car  Start", false},
        {"Pos  # Car  #12", false},  // only the first "#" counts
        {"\t\t\tRace results:\n", false},
        {"\t\tRace No 03 at 'Indy 500' ('indy' track)\n", false},
        {"", false},
        {"no hash at all", false},
    };
    for (const auto& [line, result] : cases) {
        EXPECT_EQ(formats::isResultLine(line), result) << '"' << line << '"';
    }
}

// A result line with each field at its literal column.
std::string literalResultLine(std::string_view finish, std::string_view carMark,
                              std::string_view start, std::string_view name, std::string_view laps,
                              std::string_view led) {
    std::string line;
    testing_support::putAt(line, 1, finish);
    testing_support::putAt(line, 5, carMark);
    testing_support::putAt(line, 9, start);
    testing_support::putAt(line, 20, name);
    testing_support::putAt(line, 54, laps);
    testing_support::putAt(line, 60, led);
    return line + "  Running\n";
}

TEST(ResultLines, FieldsAreReadAtTheirColumns) {
    struct Case {
        std::string line;
        formats::ResultLine fields;
    };
    const Case cases[] = {
        {literalResultLine(" 1", "#12", " 3", "Ann Player", "200", " 45"),
         {1, 12, 3, "Ann Player", 200, 45}},
        // The name is cut at a pair of spaces and after 29 characters.
        {literalResultLine("12", "#7", "22", "Al Unser  Jr", "199", "0"),
         {12, 7, 22, "Al Unser", 199, 0}},
        {literalResultLine("3", "#5", "1", "A2345678901234567890123456789XYZ", "1", "2"),
         {3, 5, 1, "A2345678901234567890123456789", 1, 2}},
        // The car number is read right after the first "#", wherever it stands.
        {"  4 #99", {4, 99, 0, "", 0, 0}},
        {"#", {0, 0, 0, "", 0, 0}},
    };
    for (const Case& c : cases) {
        const formats::ResultLine got = formats::parseResultLine(c.line);
        EXPECT_EQ(got.finishPos, c.fields.finishPos) << c.line;
        EXPECT_EQ(got.carNumber, c.fields.carNumber) << c.line;
        EXPECT_EQ(got.startPos, c.fields.startPos) << c.line;
        EXPECT_EQ(got.name, c.fields.name) << c.line;
        EXPECT_EQ(got.lapsCompleted, c.fields.lapsCompleted) << c.line;
        EXPECT_EQ(got.lapsLed, c.fields.lapsLed) << c.line;
    }
}

TEST(ResultLines, AreWrittenAtTheColumnsTheyAreReadFrom) {
    const formats::ResultLine fields{7, 31, 12, "Bo Racer", 187, 23};
    const std::string line = formats::resultLineText(fields);
    EXPECT_EQ(line, literalResultLine(" 7", "#31", "12", "Bo Racer", "187", " 23")
                        .substr(0, formats::resultLineTailColumn - 2));
    EXPECT_TRUE(formats::isResultLine(line));
    const formats::ResultLine back = formats::parseResultLine(line);
    EXPECT_EQ(back.finishPos, 7);
    EXPECT_EQ(back.carNumber, 31);
    EXPECT_EQ(back.startPos, 12);
    EXPECT_EQ(back.name, "Bo Racer");
    EXPECT_EQ(back.lapsCompleted, 187);
    EXPECT_EQ(back.lapsLed, 23);
}

TEST(CaptureHeader, BytesAreExact) {
    EXPECT_EQ(formats::raceCaptureHeader({"03", "Marlboro Grand Prix ", "nazareth10"}),
              "\t\t\tRace results:\r\n\t\tRace No 03 at 'Marlboro Grand Prix ' ('nazareth10' "
              "track)\n\r");
}

TEST(DatabaseLines, TheMergeKeyIsTwentyFiveCharactersCutAtAPairOfSpaces) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"22   12 Ann Player                200   120   1  1  1  1  1  1  1 \n", "Ann Player"},
        {"22   12 A234567890123456789012345678 200   0     1  0  0  0  0  1  1\n",
         "A234567890123456789012345"},
        {"22   12   two leading blanks\n", ""},
        {"short\n", ""},
    };
    for (const auto& [line, key] : cases) {
        EXPECT_EQ(formats::databaseNameKey(line), key) << line;
    }
}

// The report's lines as a reader gets them, each with its line feed.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

TEST(GridReport, IsReadBackAsItWasWrittenInBothModes) {
    const std::vector<formats::GridEntry> grid = {
        {"Bo Racer", 221.5f, 40632},
        {"A2345678901234567890123456789", 99.5f, 90451},  // a name past its 25-character field
        {"Ann Player", 180.0f, 65536 + 1000},
    };
    for (const bool speedMode : {true, false}) {
        const std::string text = formats::gridReportText("03", "indy", speedMode, grid);
        const std::optional<formats::GridReport> report = formats::parseGridReport(linesOf(text));
        ASSERT_TRUE(report) << text;
        EXPECT_EQ(report->speedMode, speedMode);
        ASSERT_EQ(report->rows.size(), 3u);
        const char* speeds[] = {"221.500", "99.500", "180.000"};
        const char* times[] = {"40.632", "90.451", "66.536"};
        for (std::size_t k = 0; k < grid.size(); ++k) {
            EXPECT_EQ(report->rows[k].position, static_cast<int>(k + 1));
            EXPECT_EQ(report->rows[k].name, grid[k].name);
            EXPECT_EQ(report->rows[k].speed, speedMode ? speeds[k] : "");
            EXPECT_EQ(report->rows[k].time, times[k]);
        }
    }
}

TEST(GridReport, LinesThatAreNoReportGiveNothing) {
    const std::string good =
        formats::gridReportText("03", "indy", true, {{"Bo Racer", 221.5f, 40632}});
    std::vector<std::string> noTitle = linesOf(good);
    noTitle[0] = "Qualifying\n";
    std::vector<std::string> noHeader = linesOf(good);
    noHeader[2] = "Driver\n";
    std::vector<std::string> oneValue = linesOf(good);
    oneValue.back() = "1      Bo Racer                                221.500\n";
    std::vector<std::string> noName = linesOf(good);
    noName.back() = "1                                      221.500       40.632\n";
    std::vector<std::string> noRows = linesOf(good);
    noRows.resize(4);
    for (const auto& lines : {noTitle, noHeader, oneValue, noName, noRows}) {
        EXPECT_FALSE(formats::parseGridReport(lines)) << lines[0] << lines[2] << lines.back();
    }
    std::vector<std::string> blankLineInside = linesOf(good);
    blankLineInside.insert(blankLineInside.begin() + 4, "  \n");
    EXPECT_TRUE(formats::parseGridReport(blankLineInside));
}

TEST(StandingsReport, HeaderTakesTheTitleBlockAndTheColumnHeader) {
    const std::string text = formats::standingsReportText({"03", "Indy 500", "indy"}, {});
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(formats::standingsTitleLines));
    EXPECT_EQ(lines[1], "\t\t\tat 'Indy 500' ('indy' track)\n");
    EXPECT_EQ(lines[3], std::string(formats::standingsColumnHeader) + "\n");
    EXPECT_EQ(lines[4], std::string(96, '=') + "\n");
}

}  // namespace
