/*
 * Adds a penalty to the season's rules and works the standings of the last scored race out again,
 * or takes the latest penalty back. addPenalty checks its arguments, takes the season lock, lets
 * recovery run, and builds the new rules and report in memory; only then does one transaction
 * write both, along with copies of the old ones. The copies lie in a numbered folder of the race's
 * history, and undoLastPenalty finds the penalty by that folder. Undo writes the copies back and
 * renames the folder, so its number stays taken but no longer counts as live.
 */
#include "season/penalty.h"

#include <algorithm>
#include <optional>

#include "formats/league_rules.h"
#include "formats/season_files.h"
#include "formats/text_lines.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "records/race_files.h"
#include "scoring/league_files.h"
#include "scoring/league_standings.h"
#include "season/race_history.h"
#include "season/season_lock.h"
#include "season/undo.h"
#include "store/transaction.h"

namespace korvant {
namespace {

constexpr const char* penaltyFolderPrefix = "penalty-";
constexpr const char* undoneSuffix = "-undone";
constexpr std::size_t reportHeadLines = 5;  // title block and column header of NNstand.stn

// The last scored race (the one before korvant.ini's race number), 0 when there is none or
// korvant.ini cannot be read.
int lastScoredRace() {
    const std::optional<std::string> state = platform::readWholeFile(stateFileName);
    if (!state) {
        return 0;
    }
    const formats::StateFileReading reading = formats::decodeStateFile(*state);
    // The state file names the race to come: 6 gives 5, and 1 gives 0, the same answer as an
    // unreadable file.
    return reading.status == formats::StateFileStatus::Ok ? reading.raceNumber - 1 : 0;
}

bool digitsOnly(const std::string& text) {
    // At most three digits keep std::stoi in range and set the upper limit of 999 for the points.
    // Signs and blanks are refused.
    return !text.empty() && text.size() <= 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool plainText(const std::string& text) {
    // A line break in a name or reason would split the line written to the rules file. The cast
    // lets bytes from 0x80 up pass where char is signed; as negative numbers they would count as
    // below 0x20.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The text lines of a file's bytes (line ends dropped), as the rules' reader takes them.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : bytes) {
        if (c == '\x1A') {
            break;
        }
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // A last line without a line end is kept, while "a\n" still gives one line and not a second,
    // empty one.
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// Expects bare line feeds: a text that already has CR LF would get a second CR. The report is
// written in binary mode, so its line ends have to be made here.
std::string withCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

// The K of a folder history\NN\penalty-K (undone: penalty-K-undone), 0 for another name.
int penaltyNumberOf(const std::string& name, bool& undone) {
    // "penalty-3" gives 3, "penalty-3-undone" gives 3 with undone set, "penalty-x" gives 0. A name
    // without the prefix leaves undone as it was, so the caller sets it first.
    if (name.rfind(penaltyFolderPrefix, 0) != 0) {
        return 0;
    }
    std::string k = name.substr(std::string(penaltyFolderPrefix).size());
    undone = k.size() > std::string(undoneSuffix).size() && k.ends_with(undoneSuffix);
    if (undone) {
        k.resize(k.size() - std::string(undoneSuffix).size());
    }
    return digitsOnly(k) ? std::stoi(k) : 0;
}

// The highest K of the penalties kept for race NN: of those not undone when `live`, else of
// all of them (the next penalty gets a K of its own).
int highestPenalty(int race, bool live) {
    // An unreadable or missing history folder leaves this at 0, as if no penalty had been kept.
    int highest = 0;
    const std::string history = raceHistoryFolder(race);
    for (const std::string& name :
         platform::folderEntries(history).value_or(std::vector<std::string>{})) {
        bool undone = false;
        const int k = penaltyNumberOf(name, undone);
        // With penalty-1 and penalty-2-undone in the folder the answer is 1 when live and 2
        // otherwise, so the next penalty becomes 3. A file or link of such a name does not count.
        if (k != 0 && !(live && undone) &&
            platform::isPlainFolder(platform::joinPath(history, name))) {
            highest = std::max(highest, k);
        }
    }
    return highest;
}

std::string penaltyFolder(int race, int k) {
    return platform::joinPath(raceHistoryFolder(race), penaltyFolderPrefix + std::to_string(k));
}

// The new standings report: the old one's title block and header, then the rows under the
// rules.
std::optional<std::string> reworkedReport(const std::string& old, const std::string& rules) {
    // head ends up just after the fifth line feed of the old report; one with fewer lines gives
    // nothing, which addPenalty treats as unreadable.
    std::size_t head = 0;
    for (std::size_t k = 0; k < reportHeadLines; ++k) {
        head = old.find('\n', head);
        if (head == std::string::npos) {
            return std::nullopt;
        }
        ++head;
    }
    // The new text has to have the same five head lines. They are skipped without a test, and a
    // line feed not found would set rows back to 0.
    std::size_t rows = 0;
    for (std::size_t k = 0; k < reportHeadLines; ++k) {
        rows = rules.find('\n', rows) + 1;
    }
    // The old head goes in as it was read; only the new rows need their line ends changed.
    return old.substr(0, head) + withCrLf(rules.substr(rows));
}

// Once penaltyArguments returns it, race is 1 to 99, points 1 to 999, driver a name within
// nameLimit without a comma, and reason not empty; neither text holds control characters.
struct PenaltyArguments {
    int race = 0;
    std::string driver;
    int points = 0;
    std::string reason;
};

std::optional<PenaltyArguments> penaltyArguments(const std::vector<std::string>& words,
                                                 std::ostream& out) {
    if (words.size() != 4) {
        out << "Usage: korvant --penalty RACE DRIVER POINTS REASON\n";
        return std::nullopt;
    }
    PenaltyArguments a;
    a.driver = words[1];
    a.reason = words[3];
    // Both words are tested before std::stoi sees them, since it throws on text without digits.
    const bool numbers = digitsOnly(words[0]) && digitsOnly(words[2]);
    a.race = numbers ? std::stoi(words[0]) : 0;
    a.points = numbers ? std::stoi(words[2]) : 0;
    if (!numbers || a.race < 1 || a.race > 99 || a.points < 1) {
        out << "korvant: RACE must be a race number and POINTS from 1 to 999\n";
        return std::nullopt;
    }
    // A comma ends the driver's field in the rules line, so a name may not hold one. The reason
    // stands last and is not held to that.
    const bool driverFits = !a.driver.empty() && a.driver.size() <= nameLimit &&
                            a.driver.find(',') == std::string::npos && plainText(a.driver);
    if (!driverFits || a.reason.empty() || !plainText(a.reason)) {
        out << "korvant: DRIVER must be a name of 1 to 29 characters without a comma, and REASON "
               "a line of text\n";
        return std::nullopt;
    }
    return a;
}

// Its sentence is only true before a commit or after one that did not take effect, so it must not
// be used once a change is committed.
int refuse(std::ostream& out, const std::string& why) {
    out << why << " Nothing was changed.\n";
    return 1;
}

// The season's number of races, from line 1 of korvant.cal (0 when it cannot be read).
int seasonRaces() {
    const formats::TextLines text = formats::readTextLines(calendarFileName, lineBufferSize, 1);
    // Only the low byte of the announced number is kept: 20 stays 20, 300 would become 44.
    return text.lines.empty()
               ? 0
               : static_cast<int>(formats::decodeRaceCount(text.lines[0]).announced & 0xff);
}

// Commits a change and says what came of it.
int commitOrSay(store::Transaction& change, std::ostream& out, const std::string& done) {
    const store::CommitResult result = change.commit();
    if (!result.committed) {
        return refuse(
            out, result.failedPath + " could not be written (" + result.status.reason() + ").");
    }
    // Committed but unfinished: recovery tries once on the spot, and when it completes the change
    // the normal message follows. Otherwise the files may be half changed, so refuse would be
    // wrong here.
    if (!result.ok() &&
        store::recover(platform::currentFolder()).outcome != store::Recovery::Outcome::Completed) {
        out << "The change could not be finished (" << result.status.reason() << ": "
            << result.failedPath << "): the next start of korvant finishes it.\n";
        return 1;
    }
    out << done << "\n";
    return 0;
}

}  // namespace

int addPenalty(const std::vector<std::string>& words, std::ostream& out) {
    const std::optional<PenaltyArguments> a = penaltyArguments(words, out);
    if (!a) {
        // Wrong arguments give 2, a refused or failed penalty 1.
        return 2;
    }
    if (!platform::exists(stateFileName)) {
        return refuse(out, "There is no korvant.ini here: no season to add a penalty to.");
    }
    // The lock is a local of the whole function, so it covers the reading, the working out and the
    // commit.
    const platform::FileLock lock = takeSeasonLock();
    if (lock.status() == platform::FileLock::Status::Busy) {
        return refuse(out, "This season is open in another korvant (process id " +
                               seasonLockHolder(lock) + "): close it first.");
    }
    if (!lock.held()) {
        return refuse(out, std::string("The season lock file ") + seasonLockFileName +
                               " could not be opened.");
    }
    // Has to come before anything is read: an interrupted change could otherwise leave the race
    // number, rules and report out of step.
    if (!recoverSeasonFirst(out, "penalty")) {
        return 1;
    }
    const int last = lastScoredRace();
    // With no scored race last is 0, and every race number from 1 up is refused here.
    if (a->race > last) {
        return refuse(out, "Race " + twoDigits(a->race) + " has not been scored yet.");
    }
    const platform::FileContents oldRules = platform::wholeFile(formats::rulesFileName);
    if (oldRules.unknown()) {
        return refuse(out, std::string(formats::rulesFileName) + " can't be read (" +
                               oldRules.reason() + ").");
    }
    std::string rules = oldRules.yes() ? oldRules.bytes()
                                       : "; korvant.rul: the season's rules (korvant(6)); korvant "
                                         "--penalty added the lines below.\r\n";
    // Without a line end after the last rule the penalty would be glued to it.
    if (!rules.empty() && rules.back() != '\n') {
        rules += "\r\n";
    }
    // Race 3, driver Alpha, 5 points and the reason Blocking give "penalty = 3, Alpha, 5 points,
    // Blocking".
    rules += "penalty = " + std::to_string(a->race) + ", " + a->driver + ", " +
             std::to_string(a->points) + (a->points == 1 ? " point, " : " points, ") + a->reason +
             "\r\n";
    // The whole text is parsed just as it will be written, so the new line passes the same reader
    // as the old ones, and an error in an older line stops the penalty as well.
    const formats::RulesReading reading = formats::parseLeagueRules(linesOf(rules));
    for (const formats::RulesProblem& p : reading.problems) {
        out << formats::rulesFileName << " line " << p.line << ": " << p.what << "\n";
    }
    if (!reading.ok()) {
        return refuse(out, std::string(formats::rulesFileName) + " must be put right first.");
    }
    // Standings add up over the races, so all results up to the last are read: a penalty for race
    // 2 given after race 5 changes the report of race 5.
    const scoring::ScoredRacesFile races = scoring::readScoredRaces("", last);
    if (races.missingRace != 0) {
        return refuse(out,
                      "The results of race " + twoDigits(races.missingRace) + " can't be read.");
    }
    const scoring::LeagueTable table =
        scoring::leagueStandings(reading.rules, seasonRaces(), races.races);
    for (const scoring::LeagueProblem& p : table.problems) {
        out << formats::rulesFileName << " line " << p.line << ": " << p.what << "\n";
    }
    if (!table.problems.empty()) {
        return refuse(out, "The penalty does not fit the results.");
    }
    const std::string reportName = standingsReportName(twoDigits(last));
    const std::optional<std::string> oldReport = platform::readWholeFile(reportName);
    const std::optional<std::string> newReport =
        oldReport ? reworkedReport(*oldReport,
                                   scoring::leagueReportText({twoDigits(last), "", ""}, table))
                  : std::nullopt;
    if (!newReport) {
        return refuse(out, reportName + " can't be read.");
    }
    // Undone penalties count here too. Reusing their number would make a later undo rename its
    // folder to a name already taken.
    const std::string kept = penaltyFolder(last, highestPenalty(last, false) + 1);
    store::Transaction change(platform::currentFolder(), "penalty after race " + twoDigits(last));
    // Without old rules no copy is kept, and undo takes that absence as the sign to remove the
    // rules file.
    if (oldRules.yes()) {
        change.write(platform::joinPath(kept, formats::rulesFileName), oldRules.bytes(),
                     platform::FileMode::Binary);
    }
    change.write(platform::joinPath(kept, reportName), *oldReport, platform::FileMode::Binary);
    change.write(formats::rulesFileName, rules, platform::FileMode::Binary);
    change.write(reportName, *newReport, platform::FileMode::Binary);
    return commitOrSay(change, out,
                       "The penalty was added to " + std::string(formats::rulesFileName) + " and " +
                           reportName + " worked out again; korvant --undo takes it back.");
}

bool hasPenaltyToTakeBack() {
    // Only the last scored race is looked at, so once another race is scored the penalties kept
    // for the one before are no longer offered.
    const int last = lastScoredRace();
    return last >= 1 && highestPenalty(last, true) != 0;
}

int undoLastPenalty(std::istream& in, std::ostream& out) {
    const int last = lastScoredRace();
    // Relies on hasPenaltyToTakeBack having said yes; without a live penalty k is 0, which is no
    // number of a kept one.
    const int k = highestPenalty(last, true);
    const std::string kept = penaltyFolder(last, k);
    const std::string reportName = standingsReportName(twoDigits(last));
    const platform::FileContents rulesBefore =
        platform::wholeFile(platform::joinPath(kept, formats::rulesFileName));
    const platform::FileContents reportBefore =
        platform::wholeFile(platform::joinPath(kept, reportName));
    // The rules copy may be missing, as there may have been no rules file; the report copy is
    // always kept and has to be there.
    if (rulesBefore.unknown() || !reportBefore.yes()) {
        return refuse(out, "The copies in " + kept + " can't be read.");
    }
    out << "Undo the last penalty added after race " << twoDigits(last) << ":\n"
        << "  " << formats::rulesFileName << " and " << reportName
        << " go back to how they were before it"
        << (rulesBefore.yes() ? ""
                              : " (there was no "
                                "korvant.rul)")
        << ".\nUndo the penalty? [y/N] " << std::flush;
    std::string answer;
    // Anything but a y or Y in front counts as no, and so do an empty line and the end of the
    // input. Declining is no error and gives 0.
    if (!std::getline(in, answer) || answer.empty() || (answer[0] != 'y' && answer[0] != 'Y')) {
        out << "\nNothing was changed.\n";
        return 0;
    }
    store::Transaction change(platform::currentFolder(),
                              "undo of a penalty after race " + twoDigits(last));
    if (rulesBefore.yes()) {
        change.write(formats::rulesFileName, rulesBefore.bytes(), platform::FileMode::Binary);
    } else {
        change.remove(formats::rulesFileName);
    }
    change.write(reportName, reportBefore.bytes(), platform::FileMode::Binary);
    // The rename belongs to the same change, so the files and the mark cannot disagree. With
    // penalty-1 and penalty-2 kept, this undo marks 2 and the next one finds 1.
    change.move(kept, kept + undoneSuffix);
    return commitOrSay(change, out,
                       "The penalty was taken back: " + std::string(formats::rulesFileName) +
                           " and " + reportName + " are as they were before it.");
}

}  // namespace korvant
