#pragma once
// korvant.rul: the rules a league chooses for its season, one setting a line. Pure: the lines
// of the file in, the rule set or the problems of its lines (each with its line number) out.
// A file with any problem gives no rule set at all, so nothing is scored with half of one.
#include <string>
#include <string_view>
#include <vector>

namespace formats {

constexpr const char* rulesFileName = "korvant.rul";
constexpr std::size_t rulesLineLimit = 249;   // characters of a line
constexpr std::size_t rulesPointsLimit = 40;  // finishing lines that can score

// How drivers on equal points are ordered, tried in the order given; the season database's
// order (the drivers of the first race by their points, newcomers after them) settles what
// is left.
enum class TieBreak {
    Countback,   // more wins, then more second places, then more thirds, ...
    BestFinish,  // the better best finish
    Database,    // the season database's order
};

enum class PenaltyKind {
    Points,  // taken off the driver's season total
    Places,  // the driver is moved back in the race's finishing order before it is scored
};

struct Penalty {
    int race = 0;
    std::string driver;
    PenaltyKind kind = PenaltyKind::Points;
    int amount = 0;
    std::string reason;
    int line = 0;  // of korvant.rul, for the messages about it
};

// The DOS rules are the defaults of every setting.
struct LeagueRules {
    std::vector<int> points = {20, 16, 14, 12, 10, 8, 6, 5, 4, 3, 2, 1};  // by finishing line
    int poleBonus = 1;         // to the driver who started first
    int mostLapsLedBonus = 1;  // to every driver with the most laps led
    int lapLedBonus = 0;       // to every driver who led a lap
    int countBest = 0;         // counted results: the best N; 0 counts all
    int dropWorst = 0;         // or the season's races less the worst K
    std::vector<TieBreak> tieBreaks = {TieBreak::Database};
    int minimumStarts = 0;  // starts a driver needs to be champion
    std::vector<Penalty> penalties;
};

struct RulesProblem {
    int line = 0;  // 0: the file as a whole
    std::string what;
};

struct RulesReading {
    LeagueRules rules;                   // meaningful only without problems
    std::vector<RulesProblem> problems;  // in line order
    bool ok() const { return problems.empty(); }
};

// Decodes the lines of korvant.rul (each with or without its line end).
RulesReading parseLeagueRules(const std::vector<std::string>& lines);

// The number of results a driver's total counts in a season of `seasonRaces` races.
int countedResults(const LeagueRules& rules, int seasonRaces);

}  // namespace formats
