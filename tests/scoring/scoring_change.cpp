/*
 * Sets up a season before the scoring of race 3 and works out the season expected after it.
 * resetSeason writes the files and the state afresh, season takes a snapshot, and after combines
 * stated bytes with those the scoring's writer gives, then checks them against a real scoring
 * step. Because a scoring changes the folder, resetSeason has to run between two scorings; after
 * ends with it, so its caller can score at once.
 */
#include "scoring_change.h"

#include "formats/season_files.h"
#include "scoring/standings.h"
#include "season/scoring_steps.h"
#include "season/season_recovery.h"
#include "testkit/scoring_season.h"

namespace scoring_test {

std::string ScoringChangeTest::stateFile(int race) {
    return formats::encodeStateFile(static_cast<std::uint8_t>(race), "c:\\indy\\indy.exe");
}

void ScoringChangeTest::resetSeason() {
    // The folder is emptied first so that files added by an earlier run, such as the new history
    // copies, do not stay in the snapshot.
    temp.empty();
    ctx.state = testing_support::scoringSeason(temp.path().string());
    write("korvant.ini", stateFile(3));
    write("korvant.pts", oldDatabase);
    write("03qual_r.stn", "grid of race 3\r\n");
    write("03race.stn",
          withCrLf("\t\t\tRace results:\n\t\tRace No 03 at 'Indy 500' ('indy' track)\n"
                   " Pos  # Car  Start  Driver\n" +
                   resultLine(1, 3, 2, "Bo Racer", 200, 100) +
                   resultLine(2, 12, 1, "Ann Player", 200, 100)));
    // An earlier scoring's standings of this race, kept in history when it is not there now.
    write("history/03/03stand.stn", "stale\r\n");
}

testing_support::FolderSnapshot ScoringChangeTest::season() const {
    return testing_support::snapshotFolder(temp.path());
}

int ScoringChangeTest::scoreStep() {
    return korvant::scoreRaceStep(graphics, ctx) == korvant::ScoringEnd::Scored ? 0 : 1;
}

store::Recovery ScoringChangeTest::recoverAtStart() const {
    const std::string own = temp.path().string();
    return store::recover(own, korvant::seasonChangeFolders(own));
}

testing_support::FolderSnapshot ScoringChangeTest::after() {
    resetSeason();
    testing_support::FolderSnapshot expected = season();
    // The race number moves from 3 to 4, and history keeps the files as they were before the step.
    expected["korvant.ini"].bytes = stateFile(4);
    expected["history/03/korvant.ini"].bytes = stateFile(3);
    expected["history/03/korvant.pts"].bytes = oldDatabase;
    expected["history/03/03qual_r.stn"].bytes = "grid of race 3\r\n";
    expected["history/03/03race.stn"] = expected["03race.stn"];
    // The season has no 03stand.stn before the step, so the stale one in history goes instead of
    // being replaced.
    expected.erase("history/03/03stand.stn");
    // The database and the standings hold what the scoring's own writer gives them (their
    // lines are the scoring tests' subject).
    resetSeason();
    // A table of its own keeps ctx.drivers out of this trial scoring; the reset after it removes
    // the files it wrote.
    korvant::DriverTable standings;
    EXPECT_EQ(scoring::scoreRaceFiles(ctx.state, standings).status, scoring::ScoringStatus::Scored);
    expected["korvant.pts"].bytes = read("korvant.pts");
    expected["03stand.stn"].bytes = read("03stand.stn");
    EXPECT_NE(expected["korvant.pts"].bytes, oldDatabase);
    EXPECT_NE(expected["03stand.stn"].bytes.find("Season standings after Race No 03"),
              std::string::npos);
    resetSeason();
    EXPECT_EQ(scoreStep(), 0);
    EXPECT_EQ(ctx.drivers.size(), 2u);
    EXPECT_EQ(season(), expected);
    resetSeason();
    return expected;
}

}  // namespace scoring_test
