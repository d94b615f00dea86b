/*
 * Works out the standings report under the season's own rules and tells the scoring whether it may
 * go on. leagueStandingsStep reads the rules, then the results of the races, then ranks them, and
 * stops at the first stage that fails, after showing its boxes. Two results go back: false stops
 * the scoring, while true with an empty `report` means that this step has no text to give.
 */
#include "season/league_step.h"

#include "formats/league_rules.h"
#include "records/race_files.h"
#include "scoring/league_files.h"
#include "scoring/league_standings.h"
#include "scoring/season_rules.h"
#include "screen/panels.h"
#include "season/fatal_error.h"

namespace korvant {
namespace {

constexpr std::string_view notScored = "The race was not scored - press any key";
constexpr std::size_t problemBoxes = 5;  // boxes for wrong lines; the rest are counted

void showRulesProblem(screen::Graphics& gfx, int line, std::string_view what) {
    const std::string where = line == 0 ? "The following file (season rules) is wrong:"
                                        : "Line " + std::to_string(line) +
                                              " of the following file (season rules) is wrong:";
    screen::showMessageBox(gfx, "Error !!!", screen::red, where, formats::rulesFileName, what,
                           notScored);
}

// A template because the problems of the rules file and those of the standings both pass through
// here; an element needs only `line` and `what`.
template <typename Problem>
void showRulesProblems(screen::Graphics& gfx, const std::vector<Problem>& problems) {
    for (std::size_t k = 0; k < problems.size() && k < problemBoxes; ++k) {
        showRulesProblem(gfx, problems[k].line, problems[k].what);
    }
    // With 7 problems the loop shows 5 boxes and this one says 2 more; with exactly 5 it does not
    // appear.
    if (problems.size() > problemBoxes) {
        screen::showMessageBox(gfx, "Error !!!", screen::red,
                               std::to_string(problems.size() - problemBoxes) +
                                   " more lines of the following file are wrong:",
                               formats::rulesFileName, "korvant-page lists every one of them",
                               notScored);
    }
}

}  // namespace

bool leagueStandingsStep(screen::Graphics& gfx, const Context& ctx,
                         std::optional<std::string>& report) {
    // Cleared first, so no return below can leave the text of an earlier call.
    report.reset();
    const scoring::LeagueRulesFile rules = scoring::readLeagueRulesFile(ctx.state.ownFolder);
    switch (rules.status) {
        // Playing without a rules file is normal: no box, and the scoring goes on.
        case scoring::LeagueRulesFile::Status::None:
            return true;
        case scoring::LeagueRulesFile::Status::Unreadable:
            screen::showMessageBox(gfx, "Error !!!", screen::red,
                                   "The following file (season rules) could not be read:",
                                   formats::rulesFileName, reasonLine(rules.error), notScored);
            return false;
        case scoring::LeagueRulesFile::Status::Wrong:
            showRulesProblems(gfx, rules.problems);
            return false;
        case scoring::LeagueRulesFile::Status::Read:
            break;
    }
    const int race = ctx.state.raceNumber;
    const scoring::ScoredRacesFile races = scoring::readScoredRaces(ctx.state.ownFolder, race);
    // Must come before the test for 0 below, which would also catch this race. While race 4 is
    // scored, a missingRace of 4 returns true without a box, 2 gives the box and false, and 0
    // means that nothing is missing.
    if (races.missingRace == race) {
        return true;  // the scoring tells that the race's own results are missing
    }
    if (races.missingRace != 0) {
        screen::showMessageBox(gfx, "Error !!!", screen::red,
                               races.error == 0
                                   ? "Following file (Race results) was not found:"
                                   : "Following file (Race results) could not be read:",
                               raceReportName(twoDigits(races.missingRace)),
                               "The season rules need the results of every race", notScored);
        return false;
    }
    const scoring::LeagueTable table =
        scoring::leagueStandings(rules.rules, ctx.state.raceCount, races.races);
    // Rules that read well can still prove wrong against the results, so this second list of
    // problems is shown in the same way, and `report` is filled only when it is empty.
    if (!table.problems.empty()) {
        showRulesProblems(gfx, table.problems);
        return false;
    }
    report = scoring::leagueReportText(scoring::raceTitle(ctx.state), table);
    return true;
}

}  // namespace korvant
