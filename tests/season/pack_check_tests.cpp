// korvant --check over the demo season laid out as a player gets it: a sound pack passes, and a
// pack with faults planted in several races gets every one of them in one report.
#include "season/pack_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "season/demo_layout.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct CheckRun {
    int status = 0;
    std::string out;
};

// Runs the check in-process and keeps both its return value and its text, so a test can assert on
// both and print the text when the status is wrong.
CheckRun check(const fs::path& season) {
    std::ostringstream out;
    CheckRun run;
    run.status = korvant::runPackCheck(season.string(), out);
    run.out = out.str();
    return run;
}

class PackCheckTest : public ::testing::Test {
protected:
    // Each test gets a fresh copy of the demo, so it may damage files freely. A failed assertion
    // here keeps the test body from running on a partial layout.
    void SetUp() override {
        const korvant::DemoLayout layout = korvant::layOutDemo(
            korvant::installedDemoSources(KORVANT_PROGRAM_FOLDER), (temp / "demo").string());
        ASSERT_TRUE(layout.ok) << layout.error;
    }
    fs::path season() const { return temp / "demo" / "season"; }
    void replaceLine(const fs::path& file, int number, const std::string& text) {
        std::string bytes = testing_support::readFile(file);
        std::size_t start = 0;
        for (int k = 1; k < number; ++k) {
            start = bytes.find('\n', start) + 1;
        }
        const std::size_t end = bytes.find('\n', start);
        bytes.replace(start, end - start, text);
        // Adds only the owner's write bit and leaves the others, since a file laid out read-only
        // could not be opened for the rewrite.
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
        testing_support::writeFile(file, bytes);
    }
    testing_support::TempFolder temp;
};

TEST_F(PackCheckTest, TheDemoPackIsSound) {
    const CheckRun run = check(season());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "The season pack is sound.\n");
}

TEST_F(PackCheckTest, EveryPlantedFaultIsReportedAtOnce) {
    const fs::path s = season();
    fs::remove(s / "races/02/02qual.txt");
    // Race 3's track mistyped as a name of no track, race 4's too long for the field.
    std::string calendar = testing_support::readFile(s / "korvant.cal");
    // Both replacements keep the length, 8 characters for 8 and 10 for 10, so the columns to the
    // right stay in place and only the track field is wrong. The second one uses up the blanks
    // after the name and one character more.
    calendar.replace(calendar.find("phoenix "), 8, "phenix  ");
    calendar.replace(calendar.find("longbch  "), 10, "longbeachx");
    testing_support::writeFile(s / "korvant.cal", calendar);
    testing_support::writeFile(s / "races/01/go01.bat", "@echo off\r\ncopy d:\\secret.txt x\r\n");
    replaceLine(s / "races/03/drivers2.txt", 10, "");
    testing_support::writeFile(s / "races/04/04qual.txt", " 1  Nobody Of This Race  200.000\r\n");
    // One megabyte over the 16 MB limit that the report names; growing the file is enough, as its
    // content plays no part in that message.
    fs::resize_file(s / "races/01/mip01.exe", 17 * 1024 * 1024);

    const CheckRun run = check(s);
    EXPECT_EQ(run.status, 1);
    // Seven faults are planted above, hence the closing count. The entries stand in the order of
    // the report, where a calendar fault appears with its race and not at the top. Entries without
    // a line feed pin only the start of a message.
    const std::vector<std::string> expected = {
        "races/01/mip01.exe: cannot be used: it is larger than 16 MB\n",
        "races/01/go01.bat: line 2 names drive D:, which a race batch file cannot reach",
        "races/02/02qual.txt: not found\n",
        "korvant.cal: race 3: the track 'phenix' is not in the game's tracks folder",
        "races/03/drivers2.txt: has no player's line (line 10 names no driver)\n",
        "korvant.cal: race 4: 'longbeachx' is no track name",
        "races/04/04qual.txt: names none of the computer drivers of the race's roster\n",
        "7 problems found in the season pack.\n",
    };
    // Each search starts where the last hit began, which checks the order as well as the presence.
    // A missing line leaves the position alone, so the lines after it are still checked.
    std::size_t at = 0;
    for (const std::string& line : expected) {
        const std::size_t found = run.out.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\nin:\n" << run.out;
        at = found == std::string::npos ? at : found;
    }
}

TEST_F(PackCheckTest, AMissingCalendarAndTooFewRacesAreTold) {
    std::string calendar = testing_support::readFile(season() / "korvant.cal");
    // Swaps the one-digit count at the very start of the file and keeps the four race lines. Race
    // 5 is then announced but not listed, and its files are still looked for.
    testing_support::writeFile(season() / "korvant.cal", "6" + calendar.substr(1));
    CheckRun run = check(season());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("korvant.cal: it announces 6 races but lists 4\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("races/05/05qual.txt: not found\n"), std::string::npos) << run.out;

    fs::remove(season() / "korvant.cal");
    run = check(season());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("korvant.cal: not found\n"), std::string::npos) << run.out;
}

}  // namespace
