// The demo's commented example of korvant.rul: it is a whole rule set, its penalty names a
// driver of the demo's roster as the results write the name, and the demo's lay-out puts it
// beside korvant.cal under a name korvant does not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/league_rules.h"
#include "formats/text_lines.h"
#include "season/demo_layout.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoRules, TheExampleIsAWholeRuleSetForTheDemosDrivers) {
    const fs::path example = fs::path(KORVANT_DEMO_DIR) / "korvant.rul.example";
    const formats::TextLines text = formats::readTextLines(example.string(), 1024);
    ASSERT_EQ(text.status, formats::TextLines::Status::Read);
    const formats::RulesReading reading = formats::parseLeagueRules(text.lines);
    ASSERT_TRUE(reading.ok()) << reading.problems.front().line << ": "
                              << reading.problems.front().what;
    EXPECT_EQ(reading.rules.points, (std::vector<int>{10, 6, 4, 3, 2, 1}));
    EXPECT_EQ(reading.rules.countBest, 3);
    EXPECT_EQ(reading.rules.tieBreaks,
              std::vector<formats::TieBreak>{formats::TieBreak::Countback});
    ASSERT_EQ(reading.rules.penalties.size(), 1u);
    // The roster writes Marco_Vellani; the results, and so the penalty, a blank.
    EXPECT_EQ(reading.rules.penalties[0].driver, "Marco Vellani");
}

TEST(DemoRules, TheLayOutPutsTheExampleBesideTheCalendarUnderANameNotRead) {
    const testing_support::TempFolder temp;
    const korvant::DemoLayout layout = korvant::layOutDemo(
        korvant::installedDemoSources(KORVANT_PROGRAM_FOLDER), (temp / "demo").string());
    ASSERT_TRUE(layout.ok) << layout.error;
    const fs::path season = temp / "demo" / "season";
    EXPECT_TRUE(fs::exists(season / "korvant.rul.example"));
    EXPECT_FALSE(fs::exists(season / "korvant.rul"));  // the demo plays by the DOS rules
}

}  // namespace
