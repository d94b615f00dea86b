// korvant's scoring under korvant.rul: NNstand.stn ranks by the season's rules, worked out
// from every race's captured results (or their copies in history\), while korvant.pts keeps
// the DOS database; a korvant.rul that is wrong is told line by line and nothing is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/result_files.h"
#include "formats/season_files.h"
#include "scoring/season_rules.h"
#include "scoring_fixture.h"
#include "season/scoring_steps.h"
#include "support/league_season.h"

namespace {

using scoring_test::ScoringTest;
using scoring_test::withCrLf;

// Puts the season at race 4 of 4 with the captured results of all its races in the folder, but
// without korvant.rul. A test that wants league rules writes them itself before it calls
// scoreStep, and one that writes none gets the DOS report.
class LeagueScoring : public ScoringTest {
protected:
    LeagueScoring() {
        ctx.state.raceNumber = 4;
        ctx.state.raceTag = "04";
        ctx.state.raceCount = 4;
        ctx.state.race.eventName = "Long Beach GP";
        ctx.state.race.trackName = "longbch";
        // The season's state file, which the scoring moves on to the next race.
        write("korvant.ini", formats::encodeStateFile(4, "c:\\indy\\indy.exe"));
        for (const scoring::RaceLines& race : testing_support::leagueSeason()) {
            // The single leading zero gives the two-digit tag only for race numbers below 10: race
            // 4 becomes 04race.stn.
            writeRace("0" + std::to_string(race.number) + "race.stn", race);
        }
    }
    void writeRace(const std::string& path, const scoring::RaceLines& race) {
        std::string text;
        for (const std::string& line : race.lines) {
            // The lines bring their own line ends, so they are joined without a separator and
            // turned into CR LF in one go afterwards.
            text += line;
        }
        write(path, withCrLf(text));
    }
    void writeRules(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += line;
        }
        write("korvant.rul", withCrLf(text));
    }
    // 0 when the race was scored, 1 after a failure's box.
    int scoreStep() {
        return korvant::scoreRaceStep(graphics, ctx) == korvant::ScoringEnd::Scored ? 0 : 1;
    }
};

// Builds one expected report line. Top 5 and top 10 are both set to the number of starts, which
// holds only because the example field has four drivers and nobody can finish lower than fourth.
formats::DatabaseLine row(int points, int car, const char* name, int starts, int wins, int poles,
                          int lcompl, int lled, int best, int worst) {
    formats::DatabaseLine r;
    r.points = static_cast<std::int16_t>(points);
    r.carNumber = static_cast<std::int16_t>(car);
    r.name = name;
    r.starts = static_cast<std::int16_t>(starts);
    r.wins = static_cast<std::int16_t>(wins);
    r.poles = static_cast<std::int16_t>(poles);
    r.lcompl = static_cast<std::int16_t>(lcompl);
    r.lled = static_cast<std::int16_t>(lled);
    r.top5 = r.top10 = static_cast<std::int16_t>(starts);
    r.best = static_cast<std::int16_t>(best);
    r.worst = static_cast<std::int16_t>(worst);
    return r;
}

// The hand calculation of the example season as NNstand.stn after race 4.
std::string expectedReport() {
    const formats::RaceTitle title{"04", "Long Beach GP", "longbch"};
    // The order of the rows is part of the expectation, since the report is compared as text. Cy
    // Cole and Ben Bold both have 23 points, and Cy stands first with two wins to one.
    return withCrLf(
        formats::standingsReportText(title, {row(26, 1, "Ann Able", 4, 1, 2, 396, 80, 1, 4),
                                             row(23, 3, "Cy Cole", 4, 2, 0, 398, 100, 1, 4),
                                             row(23, 2, "Ben Bold", 4, 1, 1, 397, 30, 1, 4),
                                             row(15, 4, "Dan Dare", 4, 0, 1, 399, 0, 2, 4)}));
}

// One scoring has to produce two different tables: the report counts all four races by the
// league's rules, while the database is made as if korvant.rul did not exist.
TEST_F(LeagueScoring, TheStandingsReportRanksByTheSeasonsRules) {
    writeRules(testing_support::leagueRulesText());
    ASSERT_EQ(scoreStep(), 0);
    EXPECT_TRUE(presenter.boxes().empty());
    EXPECT_EQ(read("04stand.stn"), expectedReport());
    // The database is the DOS one: here the first korvant.pts, race 4 by the DOS rules.
    std::string database;
    // Index 3 is race 4. The folder held no korvant.pts before, so the database contains this race
    // alone, although the report beside it covers the whole season.
    for (const korvant::DriverRecord& r :
         scoring::scoreResultLines(testing_support::leagueSeason()[3].lines)) {
        database += scoring::databaseLine(r);
    }
    EXPECT_EQ(read("korvant.pts"), withCrLf(database));
}

// The current folder holds a korvant.rul of its own that cannot be parsed. If a path were resolved
// against the current folder, the step would end with a box instead of the usual report.
TEST_F(LeagueScoring, TheRulesAndTheRacesAreReadFromTheSeasonFolderWhateverFolderIsCurrent) {
    writeRules(testing_support::leagueRulesText());
    std::filesystem::create_directory(temp / "elsewhere");
    write("elsewhere/korvant.rul", withCrLf("points = x\n"));  // never read
    std::filesystem::current_path(temp / "elsewhere");
    // The result is kept and the folder changed back before anything is asserted, because a
    // failing ASSERT leaves the test at once and the process would stay in the wrong folder.
    const int status = scoreStep();
    std::filesystem::current_path(temp.path());
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(presenter.boxes().empty());
    EXPECT_EQ(read("04stand.stn"), expectedReport());
}

// Scores twice: first with race 2 nowhere to be found, which must fail without writing, then with
// the same text under history, which must give the same report as the untouched season.
TEST_F(LeagueScoring, ARaceWhoseOwnResultsAreGoneIsReadFromHistory) {
    writeRules(testing_support::leagueRulesText());
    const std::string kept = read("02race.stn");
    std::filesystem::remove(temp / "02race.stn");
    presenter.pushKeys(" ");
    ASSERT_EQ(scoreStep(), 1);
    ASSERT_EQ(presenter.boxes().size(), 1u);
    EXPECT_EQ(presenter.boxes()[0].lines[1], "02race.stn");
    // The race being scored has its results, but a gap in an earlier race is enough to hold back
    // both files, the database included.
    EXPECT_FALSE(exists("04stand.stn"));
    EXPECT_FALSE(exists("korvant.pts"));

    std::filesystem::create_directories(temp / "history" / "02");
    write("history/02/02race.stn", kept);
    // The second attempt starts from what the failed one left behind, so it also shows that a
    // failure does not stand in the way of a later scoring.
    ASSERT_EQ(scoreStep(), 0);
    EXPECT_EQ(read("04stand.stn"), expectedReport());
}

TEST_F(LeagueScoring, AWrongKorvantRulIsToldLineByLineAndNothingIsScored) {
    writeRules({"points = 10 6 4\n", "count = best three\n", "; fine\n", "pole bonus = 1\n",
                "penalty = 4, Cy Cole, 5 laps, Contact\n"});
    // One key for each of the two boxes.
    presenter.pushKeys("  ");
    ASSERT_EQ(scoreStep(), 1);
    const std::vector<testing_support::MessageBoxText> boxes = presenter.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Error !!!");
    EXPECT_EQ(boxes[0].lines[0], "Line 2 of the following file (season rules) is wrong:");
    EXPECT_EQ(boxes[0].lines[1], "korvant.rul");
    EXPECT_EQ(boxes[0].line2Colour, 4);
    EXPECT_EQ(boxes[1].lines[0], "Line 5 of the following file (season rules) is wrong:");
    // The third line of the box quotes the part that was not understood, so the player can find it
    // within the line.
    EXPECT_NE(boxes[1].lines[2].find("'5 laps'"), std::string::npos);
    EXPECT_FALSE(exists("04stand.stn"));
    EXPECT_FALSE(exists("korvant.pts"));
}

// The penalty is well formed, unlike the one with laps above. What is wrong shows only when it is
// compared with the results of race 3, yet the player sees the same kind of box with the line
// number.
TEST_F(LeagueScoring, APenaltyForADriverNotInItsRaceIsToldAndNothingIsScored) {
    writeRules({"penalty = 3, Zed Zero, 5 points, Contact\n"});
    presenter.pushKeys(" ");
    ASSERT_EQ(scoreStep(), 1);
    ASSERT_EQ(presenter.boxes().size(), 1u);
    EXPECT_EQ(presenter.boxes()[0].lines[0],
              "Line 1 of the following file (season rules) is wrong:");
    EXPECT_NE(presenter.boxes()[0].lines[2].find("'Zed Zero'"), std::string::npos);
    EXPECT_FALSE(exists("04stand.stn"));
}

TEST_F(LeagueScoring, WithoutKorvantRulTheDosReportIsWritten) {
    ASSERT_EQ(scoreStep(), 0);
    // The expected rows come from the driver table that the scoring left in the context, so this
    // checks that the report shows that table in its order, not that the points in it are right.
    std::vector<formats::DatabaseLine> dos;
    for (const korvant::DriverRecord& r : ctx.drivers) {
        dos.push_back(scoring::databaseEntry(r));
    }
    EXPECT_EQ(read("04stand.stn"),
              withCrLf(formats::standingsReportText({"04", "Long Beach GP", "longbch"}, dos)));
}

// The season is described twice in the test support, as the text of a rules file and as a ready
// structure. The scoring tests use the text and the standings tests the structure, so they share
// one hand calculation only as long as both agree.
TEST(LeagueRulesText, TheExampleFileGivesTheExampleRules) {
    const formats::RulesReading reading =
        formats::parseLeagueRules(testing_support::leagueRulesText());
    ASSERT_TRUE(reading.ok());
    const formats::LeagueRules expected = testing_support::leagueRules();
    EXPECT_EQ(reading.rules.points, expected.points);
    EXPECT_EQ(reading.rules.mostLapsLedBonus, expected.mostLapsLedBonus);
    EXPECT_EQ(reading.rules.countBest, expected.countBest);
    EXPECT_EQ(reading.rules.tieBreaks, expected.tieBreaks);
    // Must stop the test on a mismatch, since the first penalty is accessed right after.
    ASSERT_EQ(reading.rules.penalties.size(), 1u);
    EXPECT_EQ(reading.rules.penalties[0].driver, "Cy Cole");
    // The line number has to survive parsing, because a penalty that does not fit its race is
    // reported by it later.
    EXPECT_EQ(reading.rules.penalties[0].line, expected.penalties[0].line);
}

}  // namespace
