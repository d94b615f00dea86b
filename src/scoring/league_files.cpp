/*
 * Reads the two inputs of the league standings from a season folder and hands back status values
 * instead of stopping on an error. The rules text is read in pieces, joined into whole lines and
 * then parsed, so a problem's line number matches the file. Race results are fetched race by race
 * as raw lines, which the standings code parses later. Callers check the status or the missing
 * race before relying on the rest.
 */
#include "scoring/league_files.h"

#include "formats/result_files.h"
#include "formats/text_lines.h"
#include "platform/paths.h"
#include "records/race_files.h"

namespace scoring {
namespace {

// Reads of korvant.rul: pieces of a longer line are joined again, so that its problem is
// told once, at its own line number.
constexpr std::size_t rulesReadSize = 1024;

std::vector<std::string> wholeLines(const std::vector<std::string>& pieces) {
    std::vector<std::string> lines;
    bool open = false;
    for (const std::string& piece : pieces) {
        if (open) {
            lines.back() += piece;
        } else {
            lines.push_back(piece);
        }
        // The newline shows that a line is complete; a piece without one is continued by the next
        // piece.
        open = piece.empty() || piece.back() != '\n';
    }
    return lines;
}

}  // namespace

LeagueRulesFile readLeagueRulesFile(std::string_view folder) {
    const formats::TextLines text =
        formats::readTextLines(platform::joinPath(folder, formats::rulesFileName), rulesReadSize);
    LeagueRulesFile file;
    if (text.status == formats::TextLines::Status::Missing) {
        return file;
    }
    if (text.status == formats::TextLines::Status::Unreadable) {
        file.status = LeagueRulesFile::Status::Unreadable;
        file.error = text.error;
        return file;
    }
    formats::RulesReading reading = formats::parseLeagueRules(wholeLines(text.lines));
    file.status = reading.ok() ? LeagueRulesFile::Status::Read : LeagueRulesFile::Status::Wrong;
    file.rules = std::move(reading.rules);
    file.problems = std::move(reading.problems);
    return file;
}

std::string raceHistoryCopy(std::string_view folder, int raceNumber, std::string_view name) {
    return platform::joinPath(platform::joinPath(platform::joinPath(folder, raceHistoryFolderName),
                                                 korvant::twoDigits(raceNumber)),
                              name);
}

ScoredRacesFile readScoredRaces(std::string_view folder, int lastRace) {
    ScoredRacesFile file;
    for (int number = 1; number <= lastRace; ++number) {
        const std::string name = korvant::raceReportName(korvant::twoDigits(number));
        formats::TextLines text =
            formats::readTextLines(platform::joinPath(folder, name), formats::reportLineBufferSize);
        // Only an absent report leads to the history copy; one that exists but cannot be read
        // counts as a failure.
        if (text.status == formats::TextLines::Status::Missing) {
            text = formats::readTextLines(raceHistoryCopy(folder, number, name),
                                          formats::reportLineBufferSize);
        }
        if (text.status != formats::TextLines::Status::Read) {
            // Only the first failure is kept, yet later races are still read, so the list can have
            // gaps and its index is not the race number.
            if (file.missingRace == 0) {
                file.missingRace = number;
                file.error = text.error;
            }
            continue;
        }
        file.races.push_back({number, std::move(text.lines)});
    }
    return file;
}

}  // namespace scoring
