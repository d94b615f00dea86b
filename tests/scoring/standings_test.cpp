// Points, the season database and the standings report: the pure rules, then scoreRace on the
// files of a season folder.
#include "scoring/standings.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "scoring_fixture.h"

namespace scoring_test {
namespace {

using korvant::DriverRecord;

// The fields stand in the order of a database line, so a row of figures can be read as one. The
// name is borrowed: its text must outlive the Season.
struct Season {
    int points, car;
    const char* name;
    int lcompl, lled, starts, wins, poles, top5, top10, best, worst;
};

// A database line by its format: points, car, name, laps completed, laps led, starts, wins,
// poles, top 5, top 10, best, worst.
std::string dbLine(const Season& s) {
    char text[200];
    // The widths are least widths: a name over 25 characters is written whole and moves the later
    // columns right. The name begins at column 8 and the laps at 34, counted from 0.
    std::snprintf(text, sizeof text,
                  "%-4d %-2d %-25s %-5d %-5d %-2d %-2d %-2d %-2d %-2d %-2d %-2d\n", s.points, s.car,
                  s.name, s.lcompl, s.lled, s.starts, s.wins, s.poles, s.top5, s.top10, s.best,
                  s.worst);
    return text;
}

// A standings row by its format, for position k.
std::string standingsRow(int k, const Season& s) {
    char text[200];
    // The numbers are right-aligned here and left-aligned in the database, so the two formats
    // cannot share one string; the name is left-aligned in both.
    std::snprintf(text, sizeof text,
                  "%2d   %2d    %-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d\n",
                  k, s.car, s.name, s.points, s.starts, s.wins, s.poles, s.lcompl, s.lled, s.top5,
                  s.top10, s.best, s.worst);
    return text;
}

std::string standingsHeader(std::string_view tag) {
    return "\t\tSeason standings after Race No " + std::string(tag) +
           "\n\t\t\tat 'Indy 500' ('indy' track)\n\n"
           "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 "
           "top10 best worst\n" +
           std::string(96, '=') + "\n";
}

Season seasonOf(const DriverRecord& r) {
    // Takes the name as a pointer into r, so the result may be used only while r lives and keeps
    // its name.
    return {r.points, r.carNumber, r.name.c_str(), r.lcompl, r.lled, r.starts,
            r.wins,   r.poles,     r.top5,         r.top10,  r.best, r.worst};
}

void expectSeason(const DriverRecord& r, const Season& s) {
    // Comparing formatted lines puts the whole record into one failure message. Fields that a
    // database line does not hold, such as realQualPos, are not compared.
    EXPECT_EQ(dbLine(seasonOf(r)), dbLine(s));
}

TEST(Points, FollowTheIndexOfTheResultLine) {
    // The list has one entry more than the twelve places that pay, so the step from 1 to 0 is
    // checked as well.
    const int expected[] = {20, 16, 14, 12, 10, 8, 6, 5, 4, 3, 2, 1, 0};
    for (std::size_t k = 0; k < 13; ++k) {
        EXPECT_EQ(scoring::pointsForIndex(k), expected[k]) << k;
    }
    EXPECT_EQ(scoring::pointsForIndex(39), 0);
    EXPECT_EQ(scoring::pointsForIndex(40), 0);
    EXPECT_EQ(scoring::pointsForIndex(1000), 0);
}

TEST(ScoreResultLines, GivesPointsByLineIndexAndTheBonuses) {
    // The winner starts first and leads most: 20 + 1 + 1.
    auto table =
        scoring::scoreResultLines({"Pos  # Car\n", resultLine(1, 12, 1, "Ann Player", 200, 120),
                                   resultLine(2, 3, 3, "Bo Racer", 200, 80)});
    ASSERT_EQ(table.size(), 2u);
    expectSeason(table[0], {22, 12, "Ann Player", 200, 120, 1, 1, 1, 1, 1, 1, 1});
    expectSeason(table[1], {16, 3, "Bo Racer", 200, 80, 1, 0, 0, 1, 1, 2, 2});

    // Position 3 on the first line scores 20 and no win; two drivers tied on most laps led.
    table = scoring::scoreResultLines(
        {resultLine(3, 5, 4, "Cy Third", 200, 10), resultLine(1, 12, 1, "Ann Player", 200, 80),
         resultLine(2, 3, 2, "Bo Racer", 200, 80), resultLine(12, 9, 3, "Dee Last", 150, 0)});
    // Points come from the line's index, the win from its finishing position, the pole from start
    // 1. Ann has 16 + 1 + 1 = 18 and Bo 14 + 1 = 15, since both drivers tied on 80 laps led take
    // that bonus. Dee's position 12 is outside the top 5 and top 10.
    ASSERT_EQ(table.size(), 4u);
    expectSeason(table[0], {20, 5, "Cy Third", 200, 10, 1, 0, 0, 1, 1, 3, 3});
    expectSeason(table[1], {18, 12, "Ann Player", 200, 80, 1, 1, 1, 1, 1, 1, 1});
    expectSeason(table[2], {15, 3, "Bo Racer", 200, 80, 1, 0, 0, 1, 1, 2, 2});
    expectSeason(table[3], {12, 9, "Dee Last", 150, 0, 1, 0, 0, 0, 0, 12, 12});
}

TEST(ScoreResultLines, SayWhichLineEachRecordCameFrom) {
    // The sorts reorder the records; two lines of the same driver stay apart.
    const std::vector<std::string> lines = {"\t\t\tRace results:\n",
                                            resultLine(3, 5, 4, "Cy Third", 200, 10),
                                            "Pos  # Car\n",
                                            resultLine(1, 12, 1, "Ann Player", 200, 80),
                                            resultLine(2, 3, 2, "Bo Racer", 200, 90),
                                            resultLine(3, 5, 4, "Cy Third", 200, 10)};
    const scoring::ScoredRace race = scoring::scoreRaceLines(lines);
    ASSERT_EQ(race.table.size(), 4u);
    ASSERT_EQ(race.lineOf.size(), 4u);
    // Both entry points must give the same table; scoreRaceLines adds the line of each record.
    const korvant::DriverTable alone = scoring::scoreResultLines(lines);
    ASSERT_EQ(alone.size(), race.table.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(dbLine(seasonOf(alone[i])), dbLine(seasonOf(race.table[i])));
    }
    // Marks each line as it is used, so two records that claim the same line are caught; a
    // comparison by name alone could not tell the two Cy Third lines apart.
    std::vector<bool> seen(lines.size(), false);
    for (std::size_t i = 0; i < race.table.size(); ++i) {
        const std::size_t line = race.lineOf[i];
        ASSERT_LT(line, lines.size());
        EXPECT_FALSE(seen[line]) << line;
        seen[line] = true;
        EXPECT_NE(lines[line].find(race.table[i].name), std::string::npos) << i;
    }
    // Cy Third of line 1 scores 20, the same driver on line 5 (index 3) 12.
    EXPECT_EQ(race.table[0].points, 20);
    EXPECT_EQ(race.lineOf[0], 1u);
    EXPECT_EQ(race.lineOf[3], 5u);
    EXPECT_EQ(race.table[3].points, 12);
}

// Past the twelfth result line no points; past the 45th (the table's size) no driver of the
// race: the reader stops there.
TEST(ScoreResultLines, LinesPastTheFortiethTakeNoPointsAndThoseOfATableAreKept) {
    std::vector<std::string> lines;
    for (int k = 0; k < 50; ++k) {
        // Driver 0 starts first and is the one who led laps, so the total is 20 + 1 + 1 = 22. The
        // others have no bonus that could hide a points error.
        lines.push_back(
            resultLine(k + 1, k + 1, k + 1, "Driver " + std::to_string(k), 100, k == 0 ? 5 : 0));
    }
    const auto table = scoring::scoreResultLines(lines);
    ASSERT_EQ(table.size(), korvant::driverTableSize);
    EXPECT_EQ(table[0].points, 22);
    EXPECT_EQ(table[11].points, 1);
    // These records all have 0 points, and their names show that equal records keep the order of
    // their lines.
    for (std::size_t k = 12; k < korvant::driverTableSize; ++k) {
        EXPECT_EQ(table[k].points, 0) << k;
        EXPECT_EQ(table[k].name, "Driver " + std::to_string(k));
    }
}

// A result line whose driver name is blank (a line of blanks after the "#", or a CR-only
// file read as one line) is no driver: it takes no points and no place.
TEST(ScoreResultLines, ABlankDriverNameIsNotScored) {
    // The blank first line starts first and leads 50 laps, yet takes no index and does not count
    // for most laps led: Ann on the second line has index 0 and her 10 laps are the most. She gets
    // no pole for her start 2.
    const std::vector<std::string> lines = {
        resultLine(1, 7, 1, "", 100, 50),
        resultLine(2, 8, 2, "Ann Player", 100, 10),
        resultLine(3, 9, 3, "   ", 100, 0),
    };
    const auto table = scoring::scoreResultLines(lines);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].name, "Ann Player");
    EXPECT_EQ(table[0].points, 20 + 1);  // the first scored line, and the most laps led
}

TEST(DatabaseLines, AreWrittenAndReadAtFixedColumns) {
    DriverRecord r;
    r.points = 22;
    r.carNumber = 12;
    r.name = "Ann Player";
    r.lcompl = 200;
    r.lled = 120;
    r.starts = 1;
    r.wins = 1;
    r.poles = 0;
    r.top5 = 1;
    r.top10 = 1;
    r.best = 1;
    r.worst = 4;
    // The blank before the line feed is the padding of the last two-wide column, and comparisons
    // of whole lines must expect it.
    EXPECT_EQ(scoring::databaseLine(r),
              "22   12 Ann Player                200   120   1  1  0  1  1  1  4 \n");

    // Names of 23 and 24 characters leave at least two blanks before the laps. With 26 the laps
    // begin one column later behind a single blank, and the first two digits of 200 are read as
    // part of the name.
    const std::pair<std::string, std::string> names[] = {
        {"Ann Player", "Ann Player"},
        {"Twenty Three Characters", "Twenty Three Characters"},
        {"A Name Of Twenty Four Ch", "A Name Of Twenty Four Ch"},
        {"A Name Of Twenty-Six Chars", "A Name Of Twenty-Six Chars 20"},
    };
    for (const auto& [written, readBack] : names) {
        const DriverRecord back = scoring::parseDatabaseLine(
            dbLine({-3, 7, written.c_str(), 200, 120, 1, 1, 0, 1, 1, 1, 4}));
        EXPECT_EQ(back.name, readBack);
        // The longer name moved the columns, so its numbers are not compared. The points of -3
        // show that a negative total is read back.
        if (written.size() <= 25) {
            expectSeason(back, {-3, 7, written.c_str(), 200, 120, 1, 1, 0, 1, 1, 1, 4});
        }
    }
}

TEST(MergeDatabase, UpdatesRacedDriversCopiesTheOthersAndAppendsNewcomers) {
    // The third line has no line feed and names no driver; the merge keeps its text and ends it,
    // so that an appended line starts on its own.
    const std::vector<std::string> old = {
        dbLine({30, 12, "Ann Player", 400, 100, 2, 1, 1, 2, 2, 1, 1}),
        dbLine({10, 7, "Absent Driver", 390, 0, 2, 0, 0, 0, 1, 6, 9}),
        "a line naming nobody, without its line feed"};
    // The newcomer stands first in the race table but is appended last. Ann's totals are sums, 30
    // + 12 = 42 points and 400 + 199 = 599 laps, while best is the smaller of 1 and 4 and worst
    // the larger.
    korvant::DriverTable race(2);
    race[0] =
        scoring::parseDatabaseLine(dbLine({17, 8, "Ed Newcomer", 200, 50, 1, 0, 1, 1, 1, 2, 2}));
    race[1] =
        scoring::parseDatabaseLine(dbLine({12, 12, "Ann Player", 199, 0, 1, 0, 0, 1, 1, 4, 4}));
    const std::vector<std::string> expected = {
        dbLine({42, 12, "Ann Player", 599, 100, 3, 1, 1, 3, 3, 1, 4}), old[1],
        "a line naming nobody, without its line feed\n",
        dbLine({17, 8, "Ed Newcomer", 200, 50, 1, 0, 1, 1, 1, 2, 2})};
    EXPECT_EQ(scoring::mergeDatabase(old, race), expected);

    // A name inside another driver's name never takes that driver's line: "Al" is new.
    race.resize(1);
    race[0] = scoring::parseDatabaseLine(dbLine({20, 2, "Al", 200, 10, 1, 1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(
        scoring::mergeDatabase({dbLine({5, 9, "Al Unser", 100, 0, 1, 0, 0, 0, 1, 8, 8})}, race),
        (std::vector<std::string>{dbLine({5, 9, "Al Unser", 100, 0, 1, 0, 0, 0, 1, 8, 8}),
                                  dbLine({20, 2, "Al", 200, 10, 1, 1, 0, 1, 1, 1, 1})}));

    // A line whose name columns are empty names no driver: newcomers are still appended.
    EXPECT_EQ(
        scoring::mergeDatabase({"\n"}, race),
        (std::vector<std::string>{"\n", dbLine({20, 2, "Al", 200, 10, 1, 1, 0, 1, 1, 1, 1})}));
}

// Each database line belongs to the driver whose name is its name field, whatever other
// names contain it or it contains, up to the field's full width.
TEST(MergeDatabase, ALineBelongsToTheDriverItNamesExactly) {
    // The race gives the two Bo Rivers swapped results, so both end with 36 points and 399 laps;
    // the laps led, 10 and 5, show whose line took whose race. The third name has 24 characters,
    // one less than the field is wide.
    const std::vector<std::string> old = {
        dbLine({20, 4, "Bo Rivers", 200, 10, 1, 1, 0, 1, 1, 1, 1}),
        dbLine({16, 5, "Bo Rivers Jr.", 199, 0, 1, 0, 0, 1, 1, 2, 2}),
        dbLine({14, 6, "Emerson Fittipaldi-Silva", 198, 0, 1, 0, 0, 1, 1, 3, 3})};
    korvant::DriverTable race(3);
    race[0] = scoring::parseDatabaseLine(dbLine({16, 4, "Bo Rivers", 199, 0, 1, 0, 0, 1, 1, 2, 2}));
    race[1] =
        scoring::parseDatabaseLine(dbLine({20, 5, "Bo Rivers Jr.", 200, 5, 1, 1, 0, 1, 1, 1, 1}));
    race[2] = scoring::parseDatabaseLine(
        dbLine({14, 6, "Emerson Fittipaldi-Silva", 198, 0, 1, 0, 0, 1, 1, 3, 3}));
    const scoring::MergedDatabase merged = scoring::mergeSeasonDatabase(old, race);
    EXPECT_TRUE(merged.totalsFit);
    EXPECT_EQ(merged.lines,
              (std::vector<std::string>{
                  dbLine({36, 4, "Bo Rivers", 399, 10, 2, 1, 0, 2, 2, 1, 2}),
                  dbLine({36, 5, "Bo Rivers Jr.", 399, 5, 2, 1, 0, 2, 2, 1, 2}),
                  dbLine({28, 6, "Emerson Fittipaldi-Silva", 396, 0, 2, 0, 0, 2, 2, 3, 3})}));
}

// A season total past the database's 16 bits is refused, never wrapped.
TEST(MergeDatabase, ATotalPastSixteenBitsIsReported) {
    korvant::DriverTable race(1);
    race[0] = scoring::parseDatabaseLine(dbLine({20, 4, "Bo Rivers", 500, 0, 1, 1, 0, 1, 1, 1, 1}));
    // 32267 + 500 = 32767 is the largest value of a signed 16-bit number and fits; one lap more in
    // the old total gives 32768, and totalsFit is false.
    const scoring::MergedDatabase fits = scoring::mergeSeasonDatabase(
        {dbLine({20, 4, "Bo Rivers", 32267, 0, 1, 1, 0, 1, 1, 1, 1})}, race);
    EXPECT_TRUE(fits.totalsFit);
    EXPECT_EQ(fits.lines.front(), dbLine({40, 4, "Bo Rivers", 32767, 0, 2, 2, 0, 2, 2, 1, 1}));
    EXPECT_FALSE(scoring::mergeSeasonDatabase(
                     {dbLine({20, 4, "Bo Rivers", 32268, 0, 1, 1, 0, 1, 1, 1, 1})}, race)
                     .totalsFit);
}

TEST(StandingsReport, ListsEveryRecordInTableOrder) {
    korvant::SeasonState state;
    state.raceTag = "07";
    state.race.eventName = "Indy 500";
    state.race.trackName = "indy";
    korvant::DriverTable table(2);
    table[0] =
        scoring::parseDatabaseLine(dbLine({37, 3, "Bo Racer", 410, 180, 2, 1, 0, 2, 2, 1, 2}));
    table[1] = scoring::parseDatabaseLine(dbLine({0, 44, "Zed", 3, 0, 1, 0, 0, 0, 0, 33, 33}));
    // The rows are written out instead of built by standingsRow, so the format is checked against
    // fixed text that a changed helper cannot follow.
    EXPECT_EQ(scoring::standingsReportText(state, table),
              standingsHeader("07") +
                  " 1    3    Bo Racer                      37     2     1    0   410   180    2   "
                  " 2     1    2\n"
                  " 2   44    Zed                            0     1     0    0     3     0    0   "
                  " 0    33   33\n");
}

class ScoreRace : public ScoringTest {
protected:
    // Writes a captured file as the capture step leaves it, with the heading's LF CR, and points
    // ctx at that race; without the new tag score() would read the race before.
    void captureRace(std::string_view tag, const std::vector<std::string>& lines) {
        std::string text = "\t\t\tRace results:\r\n\t\tRace No " + std::string(tag) +
                           " at 'Indy 500' ('indy' track)\n\r Pos  # Car  Start  Driver\r\n";
        for (const std::string& line : lines) {
            text += withCrLf(line);
        }
        write(std::string(tag) + "race.stn", text);
        ctx.state.raceTag = std::string(tag);
    }

    // Race 4 pays Bo 20 + 1 for most laps led, Ed 16 + 1 for the pole and Ann 14.
    void raceFour() {
        captureRace("04", {resultLine(1, 3, 2, "Bo Racer", 210, 100),
                           resultLine(2, 8, 1, "Ed Newcomer", 210, 50),
                           resultLine(3, 12, 3, "Ann Player", 209, 60)});
    }

    // Race 3 pays Ann 20 + 1 + 1, Bo 16 and Cy 14; Cy then misses race 4, so that line has to pass
    // through the merge unchanged.
    void raceOne() {
        captureRace("03", {resultLine(1, 12, 1, "Ann Player", 200, 120),
                           resultLine(2, 3, 3, "Bo Racer", 200, 80),
                           resultLine(3, 5, 2, "Cy Third", 199, 0)});
    }
};

// The season once raceOne is scored with no database before it: after a single race, best and
// worst are the same.
const Season annAfterOne{22, 12, "Ann Player", 200, 120, 1, 1, 1, 1, 1, 1, 1};
const Season boAfterOne{16, 3, "Bo Racer", 200, 80, 1, 0, 0, 1, 1, 2, 2};
const Season cyAfterOne{14, 5, "Cy Third", 199, 0, 1, 0, 0, 1, 1, 3, 3};

// Sums of both races: Ann has 22 + 14 = 36 points, Bo 16 + 21 = 37, so Bo passes her in the
// standings while the database keeps her line first.
const Season annAfterFour{36, 12, "Ann Player", 409, 180, 2, 1, 1, 2, 2, 1, 3};
const Season boAfterFour{37, 3, "Bo Racer", 410, 180, 2, 1, 0, 2, 2, 1, 2};
const Season edAfterFour{17, 8, "Ed Newcomer", 210, 50, 1, 0, 1, 1, 1, 2, 2};

TEST_F(ScoreRace, FirstRaceCreatesTheDatabaseAndSecondMergesIntoIt) {
    raceOne();
    // A real qualifying position 1 left from the qualifying earns nothing.
    ctx.drivers.assign(45, DriverRecord{});
    // The scoring replaces ctx.drivers with the season's table: the 45 records set here give way
    // to 3.
    ctx.drivers[1].realQualPos = 1;
    ctx.drivers[2].realQualPos = 1;
    ASSERT_EQ(score(), 0);
    EXPECT_EQ(read("korvant.pts"),
              withCrLf(dbLine(annAfterOne) + dbLine(boAfterOne) + dbLine(cyAfterOne)));
    EXPECT_EQ(read("03stand.stn"),
              withCrLf(standingsHeader("03") + standingsRow(1, annAfterOne) +
                       standingsRow(2, boAfterOne) + standingsRow(3, cyAfterOne)));
    EXPECT_EQ(ctx.drivers.size(), 3u);

    // Race 4 in time mode: Cy does not race, Ed is new.
    ctx.state.qualifyingMode = korvant::QualifyingMode::Time;
    raceFour();
    ASSERT_EQ(score(), 0);
    const Season& ann = annAfterFour;
    const Season& bo = boAfterFour;
    const Season& ed = edAfterFour;
    // The database keeps its old line order with the newcomer at the end; the report and
    // ctx.drivers are ordered by points, 37, 36, 17 and 14.
    EXPECT_EQ(read("korvant.pts"),
              withCrLf(dbLine(ann) + dbLine(bo) + dbLine(cyAfterOne) + dbLine(ed)));
    EXPECT_EQ(read("04stand.stn"),
              withCrLf(standingsHeader("04") + standingsRow(1, bo) + standingsRow(2, ann) +
                       standingsRow(3, ed) + standingsRow(4, cyAfterOne)));
    ASSERT_EQ(ctx.drivers.size(), 4u);
    EXPECT_EQ(ctx.drivers[0].name, "Bo Racer");
    EXPECT_EQ(ownFiles(), (std::vector<std::string>{"03race.stn", "03stand.stn", "04race.stn",
                                                    "04stand.stn", "korvant.pts"}));
    EXPECT_TRUE(presenter.boxes().empty());
}

TEST_F(ScoreRace, ReadsALargeDatabaseBackWhole) {
    std::string database;
    for (int k = 0; k < 50; ++k) {
        database += dbLine({50 - k, k, ("Old Driver " + std::to_string(k)).c_str(), 100, 0, 1, 0, 0,
                            0, 0, 20, 20});
    }
    // A line longer than one read of korvant.pts is copied whole and read back as one driver.
    std::string longLine = dbLine({0, 50, "Long Line", 1, 0, 1, 0, 0, 0, 0, 30, 30});
    // The padding goes in before the line feed and behind the last column, so the fields still
    // read correctly while the line grows to 130 characters.
    longLine.insert(longLine.size() - 1, 130 - longLine.size(), 'x');
    database += longLine;
    write("korvant.pts", withCrLf(database));
    raceOne();
    ASSERT_EQ(score(), 0);
    EXPECT_EQ(read("korvant.pts"),
              withCrLf(database + dbLine(annAfterOne) + dbLine(boAfterOne) + dbLine(cyAfterOne)));
    // 50 old drivers, the long line and 3 newcomers: the season's table goes past the 45 of one
    // race.
    ASSERT_EQ(ctx.drivers.size(), 54u);
    EXPECT_EQ(ctx.drivers[0].name, "Old Driver 0");
    // With 1 point this driver is behind 49 old drivers and 3 newcomers, so the index is 52 and
    // the place in the report 53.
    EXPECT_EQ(ctx.drivers[52].name, "Old Driver 49");
    EXPECT_EQ(ctx.drivers[53].name, "Long Line");
    const std::string report = read("03stand.stn");
    EXPECT_NE(report.find(withCrLf(
                  standingsRow(53, {1, 49, "Old Driver 49", 100, 0, 1, 0, 0, 0, 0, 20, 20}))),
              std::string::npos);
}

TEST_F(ScoreRace, MissingRaceResultsAreReported) {
    presenter.pushKeys(" ");
    // Text that is no database line: the scoring must stop before it touches the database, so this
    // stays byte for byte.
    write("korvant.pts", "kept\r\n");
    EXPECT_EQ(score(), 1);
    ASSERT_EQ(presenter.boxes().size(), 1u);
    const ShownBox box = presenter.boxes()[0];
    EXPECT_EQ(box.title, "Error !!!");
    EXPECT_EQ(box.lines, (std::array<std::string, 4>{
                             "Following file (Race results) was not found:", "03race.stn",
                             "Probably Race yet to be run !!!!", "Press any key to continue"}));
    EXPECT_EQ(box.line2Colour, screen::red);
    EXPECT_EQ(read("korvant.pts"), "kept\r\n");
    EXPECT_FALSE(exists("03stand.stn"));
}

// Every byte of a string literal but its closing NUL, NUL bytes inside included.
template <std::size_t N>
std::string bytesOf(const char (&literal)[N]) {
    // The length is passed because a string made from the pointer alone would end at the first
    // NUL; N counts the closing one, hence N - 1.
    return std::string(literal, N - 1);
}

// A captured NNrace.stn that holds no result line naming a driver is no race: a box says so,
// and nothing is written (the season is not moved on).
TEST_F(ScoreRace, ResultsThatHoldNoRaceAreNotScored) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    // The binary text is split after \x7f because a hex escape takes in all hex digits that
    // follow, and the E of ELF is one.
    const Case cases[] = {
        {"empty", ""},
        {"binary", bytesOf("\x7f"
                           "ELF\x02\x01\x01\0\0\0 #1 \xff\xfe")},
        {"CR only", "\r\r\r\r"},
        // Lines ended by CR alone are read as one line, whose name column is blank.
        {"CR ends", " 1  #12\r 2  #3\r 3  #7\r"},
        {"NUL bytes", bytesOf(" 1   #12  1         Ann\0Player\r\n")},
        {"blanks for names", " 1   #12  1                           200   120\r\n"},
        {"headers alone", "Pos  # Car Driver\r\n====\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write("korvant.pts", "kept\r\n");
        write("03race.stn", c.bytes);
        presenter.pushKeys(" ");
        // The presenter keeps the boxes of earlier cases, so the count is taken again in each
        // round.
        const std::size_t before = presenter.boxes().size();
        EXPECT_EQ(score(), 1);
        ASSERT_EQ(presenter.boxes().size(), before + 1);
        EXPECT_EQ(presenter.boxes().back(),
                  testing_support::messageBox(
                      "Error !!!", screen::red, "Following file (Race results) holds no results:",
                      "03race.stn", "The season was not moved on", "Press any key to continue"));
        EXPECT_EQ(read("korvant.pts"), "kept\r\n");
        EXPECT_FALSE(exists("03stand.stn"));
    }
}

TEST_F(ScoreRace, FilesThatCannotBeWrittenAreNamedAndTheDatabaseIsUnchanged) {
    const std::string database = withCrLf(dbLine(boAfterOne));
    struct Case {
        const char* readOnly;
        const char* named;
    };
    // One target is read-only in each round, yet both must keep their old text: a database updated
    // without its standings would count the race twice when it is scored again.
    for (const Case c : {Case{"korvant.pts", "korvant.pts"}, Case{"03stand.stn", "03stand.stn"}}) {
        SCOPED_TRACE(c.readOnly);
        write("korvant.pts", database);
        write("03stand.stn", "old standings\r\n");
        write("korvant.tmp", "stale\r\n");
        testing_support::makeReadOnly(temp / c.readOnly);
        raceOne();
        presenter.pushKeys(" ");
        const std::size_t before = presenter.boxes().size();
        EXPECT_EQ(score(), 1);
        ASSERT_EQ(presenter.boxes().size(), before + 1);
        EXPECT_EQ(presenter.boxes().back().lines[1], c.named);
        EXPECT_EQ(presenter.boxes().back().title, "Error !!!");
        EXPECT_EQ(read("korvant.pts"), database);
        EXPECT_EQ(read("03stand.stn"), "old standings\r\n");
        // No temporary file is left (a stale korvant.tmp of the test's may be).
        std::vector<std::string> files = ownFiles();
        std::erase(files, "korvant.tmp");
        EXPECT_EQ(files, (std::vector<std::string>{"03race.stn", "03stand.stn", "korvant.pts"}));
        // Made writable again, since the next round writes both files anew and the scoring after
        // the loop needs them.
        testing_support::makeReadOnly(temp / c.readOnly, false);
    }
    // With the files writable again the same race scores normally; the korvant.tmp of
    // someone else is no file of the scoring's.
    ASSERT_EQ(score(), 0);
    EXPECT_EQ(read("korvant.tmp"), "stale\r\n");
}

// korvant.tmp, the name of old for the database being rebuilt, is left alone: a player's
// read-only file of that name keeps what it is, and the scoring writes the database all the
// same.
TEST_F(ScoreRace, APlayersFileAtKorvantTmpIsLeftAlone) {
    const std::string database = withCrLf(dbLine(boAfterOne));
    write("korvant.pts", database);
    write("korvant.tmp", "the player's own");
    testing_support::makeReadOnly(temp / "korvant.tmp");
    raceOne();
    ASSERT_EQ(score(), 0);
    EXPECT_NE(read("korvant.pts"), database);
    EXPECT_EQ(read("korvant.tmp"), "the player's own");
    EXPECT_TRUE(testing_support::isReadOnly(temp / "korvant.tmp"));
}

// So is a link planted at korvant.tmp that leads out of the folder.
TEST_F(ScoreRace, ALinkAtKorvantTmpIsLeftAlone) {
    const testing_support::ScratchFolder outside;
    testing_support::writeFile(outside / "victim.txt", "outside the season");
    const std::string database = withCrLf(dbLine(boAfterOne));
    write("korvant.pts", database);
    std::filesystem::create_symlink(outside / "victim.txt", temp / "korvant.tmp");
    raceOne();
    ASSERT_EQ(score(), 0);
    EXPECT_NE(read("korvant.pts"), database);
    // The link is still a link and its target is unchanged, so it was neither followed for writing
    // nor replaced by a file.
    EXPECT_TRUE(std::filesystem::is_symlink(temp / "korvant.tmp"));
    EXPECT_EQ(testing_support::readFile(outside / "victim.txt"), "outside the season");
}

TEST_F(ScoreRace, AFailureAtAnyFileCallKeepsTheDatabaseAndIsReported) {
    const std::string oldDatabase =
        withCrLf(dbLine(annAfterOne) + dbLine(boAfterOne) + dbLine(cyAfterOne));
    const std::string newDatabase = withCrLf(dbLine(annAfterFour) + dbLine(boAfterFour) +
                                             dbLine(cyAfterOne) + dbLine(edAfterFour));
    const std::string oldReport = "old standings\r\n";
    const std::string newReport = withCrLf(
        standingsHeader("04") + standingsRow(1, boAfterFour) + standingsRow(2, annAfterFour) +
        standingsRow(3, edAfterFour) + standingsRow(4, cyAfterOne));
    // The kinds are passed explicitly because reasonShown comes after them: with true, a failed
    // run's box must also give the system's reason.
    tryEveryFault(
        [&] {
            write("korvant.pts", oldDatabase);
            write("04stand.stn", oldReport);
            raceFour();
        },
        [&] { return score() == 0; },
        [&](bool succeeded) {
            EXPECT_EQ(read("korvant.pts"), succeeded ? newDatabase : oldDatabase);
            const std::string report = read("04stand.stn");
            // After a failure the report may be the old or the complete new one, while the
            // database must be the old one; a partly written report matches neither.
            if (succeeded || report != oldReport) {
                EXPECT_EQ(report, newReport);
            }
            EXPECT_EQ(ownFiles(),
                      (std::vector<std::string>{"04race.stn", "04stand.stn", "korvant.pts"}));
        },
        testing_support::everyFileCall(), true);
}

}  // namespace
}  // namespace scoring_test
