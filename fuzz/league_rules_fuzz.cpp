// korvant.rul as the input, read from a season folder as korvant and korvant-page read it,
// then the rules applied to a small season and its title arithmetic worked out. A file is
// either a whole rule set or problems, each naming a line of the file; rules that are read
// stay within their limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/league_rules.h"
#include "formats/result_files.h"
#include "scoring/league_files.h"
#include "scoring/league_standings.h"
#include "support/scratch_folder.h"

namespace {

scoring::RaceLines smallRace(int number) {
    scoring::RaceLines race{number, {}};
    const char* names[] = {"Ann Able", "Ben Bold", "Cy Cole"};
    for (int k = 0; k < 3; ++k) {
        formats::ResultLine line;
        line.finishPos = static_cast<std::int16_t>(k + 1);
        line.carNumber = static_cast<std::int16_t>(k + 1);
        line.startPos = static_cast<std::int16_t>((k + number) % 3 + 1);
        line.name = names[(k + number) % 3];
        line.lapsCompleted = 100;
        line.lapsLed = static_cast<std::int16_t>(k == 0 ? 60 : 40 - 40 * (k - 1));
        race.lines.push_back(formats::resultLineText(line) + "\n");
    }
    return race;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::freshScratchFolder();
    fuzzing::writeScratchFile(formats::rulesFileName, fuzzing::asText(data, size));
    const scoring::LeagueRulesFile file = scoring::readLeagueRulesFile("");
    using Status = scoring::LeagueRulesFile::Status;
    fuzzing::require(file.status == Status::Read || file.status == Status::Wrong,
                     "a file that is there is read");
    fuzzing::require((file.status == Status::Wrong) == !file.problems.empty(),
                     "a wrong file has problems, a read one none");
    for (const formats::RulesProblem& p : file.problems) {
        fuzzing::require(p.line >= 1 && !p.what.empty(), "a problem names its line");
    }
    if (file.status != Status::Read) {
        return 0;
    }
    const formats::LeagueRules& rules = file.rules;
    fuzzing::require(!rules.points.empty() && rules.points.size() <= formats::rulesPointsLimit,
                     "points for 1 to 40 places");
    const std::vector<scoring::RaceLines> races = {smallRace(1), smallRace(2)};
    const scoring::LeagueTable table = scoring::leagueStandings(rules, 4, races);
    fuzzing::require(table.standings.size() == 3, "every driver is in the standings");
    const scoring::TitleOutlook outlook = scoring::titleOutlook(rules, 4, table);
    fuzzing::require(outlook.mostPossible.size() == 3 && outlook.racesLeft == 2,
                     "every driver's most possible points");
    (void)scoring::leagueReportText({"02", "Event", "track"}, table);
    return 0;
}
