/*
 * Carries out the steps behind the race menu: computing the grid, capturing the race results and
 * scoring the race, each with its view and its failure boxes. The steps share `ctx`: the grid step
 * loads ctx.drivers and hands over ctx.qualifyingOrder for its view, while the race and standings
 * views read their reports back from the season folder. Scoring gathers the undo copies, the
 * database, the standings and the next race number in one transaction, so they take effect
 * together or not at all. A step shows its own box before it reports failure, so callers need only
 * stop.
 */
#include "season/scoring_steps.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/result_files.h"
#include "formats/season_files.h"
#include "formats/text_lines.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "records/race_files.h"
#include "scoring/driver_table.h"
#include "scoring/qualifying_reference.h"
#include "screen/graphics.h"
#include "screen/panels.h"
#include "season/fatal_error.h"
#include "season/league_step.h"
#include "season/qualifying_check.h"
#include "season/race_history.h"
#include "store/transaction.h"
#include "views/result_viewers.h"

namespace korvant {
namespace {

constexpr std::string_view pressAnyKey = "Press any key to continue";
constexpr std::string_view couldNotWrite = "The following file could not be written:";
constexpr std::string_view standingsNotGenerated =
    "The standings were not generated, 'korvant.pts' is unchanged";

// The box for a file the scoring could not use: "Error !!!", the file name in red on line 2.
void showFileError(screen::Graphics& gfx, std::string_view problem, std::string_view fileName,
                   std::string_view consequence) {
    screen::showMessageBox(gfx, "Error !!!", screen::red, problem, fileName, consequence,
                           pressAnyKey);
}

}  // namespace

void showUnreadableQualifying(screen::Graphics& gfx, std::string_view path, int error) {
    showFileError(gfx, "The following file (game qualifying) could not be read:", path,
                  reasonLine(error) + " - no grid was computed");
}

// Computed has an empty case, so computeGridStep can pass on whatever status it gets without
// testing it first.
void showGridFailure(screen::Graphics& gfx, Context& ctx, scoring::GridStatus status) {
    const SeasonState& state = ctx.state;
    switch (status) {
        case scoring::GridStatus::PlayerNotFound: {
            // With an empty driver table there is no entry 0 to take the player's name from, so
            // the name in the season state stands in.
            const std::string name = ctx.drivers.empty() ? state.playerName : ctx.drivers[0].name;
            screen::showMessageBox(
                gfx, "Error !!!", screen::red,
                "Your qualifying was not found in the following file:", state.qualResultsPath,
                "Save the qualifying results under your name '" + name + "'", pressAnyKey);
            break;
        }
        case scoring::GridStatus::StrengthTooHigh:
            screen::showMessageBox(gfx, "Error !!!", screen::red,
                                   "Wrong AI cars strength in 'korvant.cal' file !!!",
                                   "AI cars strength is " + std::to_string(state.race.aiStrength) +
                                       ", it must be below 200 !",
                                   "The qualifying grid was not computed", pressAnyKey);
            break;
        case scoring::GridStatus::SaveUnreadable:
            showFileError(gfx, "The following saved game could not be read:", state.saveFilePath,
                          "The qualifying grid was not computed");
            break;
        case scoring::GridStatus::SaveTooShort:
            showFileError(gfx,
                          "The following file is no saved game of this race:", state.saveFilePath,
                          "It is too short for the race's drivers - no grid was computed");
            break;
        case scoring::GridStatus::SaveIncomplete:
            showFileError(gfx, "The following saved game could not be written:", state.saveFilePath,
                          "The qualifying grid is not complete");
            break;
        case scoring::GridStatus::ReportUnwritten:
            showFileError(gfx, couldNotWrite, qualifyingReportName(state.raceTag),
                          "The old file was kept as it was");
            break;
        case scoring::GridStatus::Computed:
            break;
    }
}

// Turns each scoring status into one box; Scored shows nothing. Only statuses that come from a
// failed file call use `because`, since result.error holds a system reason for them; an empty
// results file, a read-only database or an overflowing total is explained by the text alone.
void showScoringFailure(screen::Graphics& gfx, Context& ctx, scoring::ScoringResult result) {
    // The consequence line of a failed file call gives the system's reason first.
    const auto because = [&](std::string_view consequence) {
        return reasonLine(result.error) + " - " + std::string(consequence);
    };
    switch (result.status) {
        case scoring::ScoringStatus::RaceResultsMissing:
            screen::showMessageBox(
                gfx, "Error !!!", screen::red,
                "Following file (Race results) was not found:", raceReportName(ctx.state.raceTag),
                "Probably Race yet to be run !!!!", pressAnyKey);
            break;
        case scoring::ScoringStatus::RaceResultsUnreadable:
            showFileError(gfx, "Following file (Race results) could not be read:",
                          raceReportName(ctx.state.raceTag),
                          because("the season was not moved on"));
            break;
        case scoring::ScoringStatus::RaceResultsEmpty:
            showFileError(gfx, "Following file (Race results) holds no results:",
                          raceReportName(ctx.state.raceTag), "The season was not moved on");
            break;
        case scoring::ScoringStatus::DatabaseUnexamined:
            showFileError(gfx, "The following file could not be examined:", databaseFileName,
                          because("korvant.pts is unchanged"));
            break;
        case scoring::ScoringStatus::DatabaseUnreadable:
            showFileError(gfx, "The following file could not be read:", databaseFileName,
                          because("the standings were not generated"));
            break;
        case scoring::ScoringStatus::DatabaseReadOnly:
            showFileError(gfx, "The following file is read-only:", databaseFileName,
                          standingsNotGenerated);
            break;
        // Three statuses share the words "could not be written" but differ in what they name: here
        // and for DatabaseNotReplaced the database, for StandingsUnwritten the race's standings
        // report.
        case scoring::ScoringStatus::DatabaseTemporaryUnwritten:
            showFileError(gfx, couldNotWrite, databaseFileName,
                          because("korvant.pts is unchanged"));
            break;
        case scoring::ScoringStatus::StandingsUnwritten:
            showFileError(gfx, couldNotWrite, standingsReportName(ctx.state.raceTag),
                          because("korvant.pts is unchanged"));
            break;
        case scoring::ScoringStatus::DatabaseNotReplaced:
            showFileError(gfx, couldNotWrite, databaseFileName,
                          because("the season database was not updated"));
            break;
        case scoring::ScoringStatus::DatabaseTotalsOverflow:
            showFileError(gfx,
                          "A season total no longer fits in the following file:", databaseFileName,
                          standingsNotGenerated);
            break;
        case scoring::ScoringStatus::Scored:
            break;
    }
}

// Stored falls through both tests, so captureRaceStep calls this after every capture. An
// unreadable source is named by the simulator's path, an unwritten copy by the season's own report
// name.
void showCaptureFailure(screen::Graphics& gfx, Context& ctx, scoring::CaptureStatus status,
                        std::string_view simResultsPath) {
    constexpr std::string_view notStored = "The race results were not stored";
    if (status == scoring::CaptureStatus::SourceUnreadable) {
        showFileError(gfx, "Following file (Race results) could not be read:", simResultsPath,
                      notStored);
    } else if (status == scoring::CaptureStatus::CopyUnwritten) {
        showFileError(gfx, couldNotWrite, raceReportName(ctx.state.raceTag), notStored);
    }
}

namespace {

// A report of the own folder in the reads its view makes; no lines when it cannot be read.
std::vector<std::string> reportLines(const Context& ctx, const std::string& name) {
    return formats::readTextLines(ownFile(ctx.state, name), formats::reportLineBufferSize).lines;
}

}  // namespace

// Checks run from the cheapest ground for refusal to the grid itself, and the first failure ends
// the step after its box. True means the grid was computed, which the menu requires before it
// shows the view or offers the race.
bool computeGridStep(screen::Graphics& gfx, Context& ctx) {
    // The table comes first because the value check and both readings below look drivers up in it.
    ctx.drivers = scoring::loadDriverTable(ctx.state);
    if (!qualifyingValuesMatch(gfx, ctx)) {
        return false;  // speeds against lap times: no grid is written
    }
    // A file that cannot be read stops here, whereas a player missing from a readable file does
    // not: player.found goes on to computeQualifyingGrid, and the box for that is PlayerNotFound
    // in showGridFailure.
    const scoring::QualifyingRead player = scoring::readPlayerQualifying(ctx.state, ctx.drivers);
    if (!player.read()) {
        showUnreadableQualifying(gfx, ctx.state.qualResultsPath, player.error);
        return false;
    }
    const scoring::ReferenceReading reference = scoring::readRealQualifying(ctx.state, ctx.drivers);
    if (reference.status == scoring::ReferenceReading::Status::Unreadable) {
        showFileError(
            gfx, "The following file (real qualifying) could not be read:", ctx.state.qualRefPath,
            reasonLine(reference.error) + " - no grid was computed");
        return false;
    }
    // A file that was read but names none of the race's drivers has no system error to quote, so
    // this box gives a fixed reason instead of reasonLine.
    if (reference.status == scoring::ReferenceReading::Status::NoDriverNamed) {
        showFileError(gfx, "The following file names no driver of the race:", ctx.state.qualRefPath,
                      "It holds no real qualifying - no grid was computed");
        return false;
    }
    const scoring::GridStatus status =
        scoring::computeQualifyingGrid(ctx.state, ctx.drivers, ctx.qualifyingOrder, player.found);
    showGridFailure(gfx, ctx, status);
    return status == scoring::GridStatus::Computed;
}

void showQualifyingView(screen::Graphics& gfx, Context& ctx) {
    screen::showQualifyingResults(gfx, ctx.state, ctx.qualifyingOrder);
}

// Stores the simulator's results under the race's report name in the season. Scoring later looks
// for that report, so a false return must keep the menu from going on to the view and the scoring.
bool captureRaceStep(screen::Graphics& gfx, Context& ctx) {
    const std::string& source = ctx.state.raceResultsPath;
    const scoring::CaptureStatus status = scoring::captureRaceResults(ctx.state, source);
    showCaptureFailure(gfx, ctx, status, source);
    return status == scoring::CaptureStatus::Stored;
}

void showRaceView(screen::Graphics& gfx, Context& ctx) {
    screen::showRaceResults(gfx, ctx.state, reportLines(ctx, raceReportName(ctx.state.raceTag)));
}

namespace {

// korvant.ini with the next race's number: its first byte changed, the rest as it is.
std::optional<std::string> nextRaceStateFile(screen::Graphics& gfx, const Context& ctx) {
    // The file is read whole and only byte 0 is replaced, so the other settings are carried over
    // untouched. When race 7 is scored, byte 0 becomes raceNumberByte(8). ctx.state.raceNumber
    // itself stays at 7 here; finishScoring raises it after the views.
    const std::string path = platform::joinPath(ctx.state.ownFolder, stateFileName);
    platform::FileContents bytes = platform::wholeFile(path);
    // An empty file is refused along with an unreadable one, because there would be no byte 0 to
    // replace. It was read without an error, so EINVAL supplies the reason line.
    if (!bytes.yes() || bytes.bytes().empty()) {
        showFileError(
            gfx, "The following file could not be read:", stateFileName,
            reasonLine(bytes.yes() ? EINVAL : bytes.error()) + " - korvant.pts is unchanged");
        return std::nullopt;
    }
    bytes.bytes()[0] = static_cast<char>(
        formats::raceNumberByte(static_cast<std::uint8_t>(ctx.state.raceNumber + 1)));
    return std::move(bytes.bytes());
}

// The box of a scoring change that could not be made: the file the failure concerns.
void showChangeFailure(screen::Graphics& gfx, const Context& ctx,
                       const store::CommitResult& result) {
    // Shortens the failed path to a name within the season, the form the constants below have.
    // With the season in C:\season (9 characters), C:\season\history\07\korvant.ini loses its
    // first 10 characters and becomes history\07\korvant.ini. A path outside the season is shown
    // whole.
    const std::string own = store::absolutePath(ctx.state.ownFolder);
    std::string name = result.failedPath;
    if (name.size() > own.size() + 1 && name.starts_with(own)) {
        name = name.substr(own.size() + 1);
    }
    const auto because = [&](std::string_view consequence) {
        return reasonLine(result.status.error()) + " - " + std::string(consequence);
    };
    // Must come before the comparison below, which looks for a backslash after the history
    // folder's name: history/07 would otherwise miss the history box.
    for (char& c : name) {
        c = c == '/' ? '\\' : c;
    }
    // The folder is tested by prefix and the database by its full name, so a failed undo copy of
    // korvant.pts gets the history box and only the season's own database gets the next one.
    if (name.starts_with(std::string(historyFolderName) + "\\")) {
        showHistoryFailure(gfx, name);
    } else if (name == databaseFileName) {
        showFileError(gfx, couldNotWrite, name, because("the season database was not updated"));
    } else {
        showFileError(gfx, couldNotWrite, name, because("korvant.pts is unchanged"));
    }
}

// A change that passed its commit point but could not finish: done again at once; when that
// fails too, the next start finishes it, and the program ends so that nothing is done on a
// season halfway there.
void finishCommittedChange(screen::Graphics& gfx, const Context& ctx,
                           const store::CommitResult& result) {
    // Returns only when the recovery reports Completed; scoreRaceStep then goes on as after an
    // ordinary commit. For any other outcome the box quotes the error of the first attempt, held
    // in `result`, not one from the recovery.
    const store::Recovery again = store::recover(ctx.state.ownFolder);
    if (again.outcome == store::Recovery::Outcome::Completed) {
        return;
    }
    failWithBox(
        gfx, "Error !!!", screen::red, "The scoring could not be completed in:", result.failedPath,
        reasonLine(result.status.error()), "Press any key to exit: the next start completes it");
}

// True for the scoring failures that mean the race has not been run: its captured results
// are missing or hold no result.
bool raceNotRunYet(scoring::ScoringStatus status) {
    return status == scoring::ScoringStatus::RaceResultsMissing ||
           status == scoring::ScoringStatus::RaceResultsEmpty;
}

}  // namespace

// Every change is collected in `change` and made by the one commit near the end, so a return
// before it leaves the season files as they were. The order matters: undo copies are staged from
// the present files, then the results are worked out, then the new contents are added.
ScoringEnd scoreRaceStep(screen::Graphics& gfx, Context& ctx) {
    // The table of the grid step is dropped here and replaced only after a successful commit, so a
    // failed scoring does not leave the old drivers behind as if they were standings.
    ctx.drivers.clear();
    const bool resultsMissing =
        platform::fileExists(ownFile(ctx.state, raceReportName(ctx.state.raceTag))).no();
    store::Transaction change(ctx.state.ownFolder,
                              "scoring of race " + std::to_string(ctx.state.raceNumber));
    // The season is kept for an undo before the scoring changes anything; without the
    // captured results there is nothing to score, and the scoring says so. Results that cannot
    // be told there or not are kept too: the scoring then says why not.
    if (!resultsMissing && !stageRaceHistory(gfx, ctx, change)) {
        return ScoringEnd::Failed;
    }
    // Stays empty unless the league step supplies a report of its own, which then takes the place
    // of the ordinary standings text in the write below.
    std::optional<std::string> leagueReport;
    if (!leagueStandingsStep(gfx, ctx, leagueReport)) {
        return ScoringEnd::Failed;
    }
    // Hands back the new database and standings as text, which become part of the change only once
    // the status is Scored.
    scoring::RaceOutcome scored = scoring::scoreRaceOutcome(ctx.state);
    if (scored.result.status != scoring::ScoringStatus::Scored) {
        showScoringFailure(gfx, ctx, scored.result);
        // The two kinds of failure lead to different menus: after RaceNotRun, runScoring adds the
        // notice that the race comes first, and after Failed the box already shown is the last
        // word.
        return raceNotRunYet(scored.result.status) ? ScoringEnd::RaceNotRun : ScoringEnd::Failed;
    }
    const std::optional<std::string> stateFile = nextRaceStateFile(gfx, ctx);
    if (!stateFile) {
        return ScoringEnd::Failed;
    }
    const std::string& own = ctx.state.ownFolder;
    change.write(platform::joinPath(own, databaseFileName), scored.databaseText,
                 platform::FileMode::Text);
    change.write(platform::joinPath(own, standingsReportName(ctx.state.raceTag)),
                 leagueReport.value_or(scored.standingsText), platform::FileMode::Text);
    // The race number travels in the same change as the database. Written separately, a stop
    // between the two could leave a race counted in the totals but still due to be scored.
    change.write(platform::joinPath(own, stateFileName), *stateFile, platform::FileMode::Binary);
    const store::CommitResult result = change.commit();
    // Two failures are kept apart. Not committed means the scoring did not happen, and the user
    // may try again; committed but not ok means it must be carried to its end, since scoring the
    // race again would start from a season already changed.
    if (!result.committed) {
        showChangeFailure(gfx, ctx, result);
        return ScoringEnd::Failed;
    }
    if (!result.ok()) {
        finishCommittedChange(gfx, ctx, result);
    }
    // `scored` is not used after this, so its table is moved rather than copied.
    ctx.drivers = std::move(scored.standings);
    return ScoringEnd::Scored;
}

// Reads the report just committed, so a league report appears here when there was one.
// finishScoring calls this before it raises the race number, while the state still stands at the
// scored race.
void showStandingsView(screen::Graphics& gfx, Context& ctx) {
    screen::showSeasonStandings(gfx, ctx.state,
                                reportLines(ctx, standingsReportName(ctx.state.raceTag)));
}

}  // namespace korvant
