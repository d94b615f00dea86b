/*
 * Decodes the lines of a league's rule file into a LeagueRules, or into a list of numbered
 * problems. parseLeagueRules hands the lines in order to one RulesDecoder, which drops comments,
 * splits a line at its first '=' and picks a handler by the setting's name. A handler either
 * stores its value over the default in the shared reading or adds a problem, and a bad line does
 * not stop the later ones from being read. The order matters for duplicates, since the first line
 * to give a setting wins. countedResults works later, on a finished rule set.
 */
#include "formats/league_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace formats {
namespace {

// Upper bound of a points value, a bonus and a penalty's amount. Both limits must stay within four
// digits, the most that wholeNumber accepts.
constexpr int amountLimit = 999;
constexpr int raceLimit = 99;
// The same 29 characters that driver names are read with from the result files, so a longer name
// here could not equal one of those.
constexpr std::size_t driverNameLimit = 29;

// The result is a view into the argument, so the text must outlive it. A text of blanks alone
// gives an empty view.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A setting's name as compared: lower case, each run of blanks one space.
std::string settingName(std::string_view text) {
    std::string name;
    for (const char c : trimmed(text)) {
        // A tab becomes a space, so "Pole \t Bonus" and "pole bonus" both compare as "pole bonus".
        const bool blank = c == ' ' || c == '\t';
        if (blank && !name.empty() && name.back() == ' ') {
            continue;
        }
        // The cast to unsigned char is needed because tolower is undefined for the negative values
        // a plain char can hold.
        name += blank ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// A whole number from `low` to `high` written in digits alone.
bool wholeNumber(std::string_view text, int low, int high, int& value) {
    // Four digits at most keep the value at 9999 or less, so the conversion below cannot overflow.
    // Signs and inner blanks are refused; "0012" passes as 12, "00012" does not.
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // The value is stored before its range is checked, so a false return can leave an out-of-range
    // number in the caller's variable.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value >= low && value <= high;
}

std::string range(int low, int high) {
    return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

// The words of a text split at blanks and commas.
std::vector<std::string_view> words(std::string_view text) {
    // The words are views into the text, which must outlive them. Neighbouring separators give no
    // empty words: "20, 16,,14" has three.
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t,", at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(text.find_first_of(" \t,", start), text.size());
        found.push_back(text.substr(start, end - start));
        at = end;
    }
    return found;
}

// Decodes the lines one at a time into the rule set, noting each line's problem.
class RulesDecoder {
public:
    void line(int number, std::string_view text);
    // Moves the reading out, so it must be the last call on a decoder.
    RulesReading finish() { return std::move(reading_); }

private:
    void problem(int number, std::string what) {
        reading_.problems.push_back({number, std::move(what)});
    }
    bool firstTime(int number, const std::string& name);
    void setting(int number, const std::string& name, std::string_view value);
    void points(int number, std::string_view value);
    void bonus(int number, const std::string& name, std::string_view value, int& bonus);
    void count(int number, std::string_view value);
    void tieBreaks(int number, std::string_view value);
    void penalty(int number, std::string_view value);

    RulesReading reading_;
    std::map<std::string, int> seen_;  // a setting's name and the line it was given on
};

void RulesDecoder::line(int number, std::string_view text) {
    // Just the line feed comes off before the length is measured; a carriage return still counts
    // toward the limit.
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    // Measured before comments are recognised, so an overlong comment is a problem too.
    if (text.size() > rulesLineLimit) {
        problem(number,
                "the line is longer than " + std::to_string(rulesLineLimit) + " characters");
        return;
    }
    const std::string_view content = trimmed(text);
    if (content.empty() || content.front() == ';') {
        return;  // a blank line or a comment
    }
    // The first '=' divides the line; a later one stays in the value, for instance in a penalty's
    // reason.
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        problem(number, "no '=' between a setting's name and its value");
        return;
    }
    // The name alone is normalised here. The value keeps its case because a penalty's driver and
    // reason are stored as written.
    setting(number, settingName(content.substr(0, equals)), trimmed(content.substr(equals + 1)));
}

bool RulesDecoder::firstTime(int number, const std::string& name) {
    // emplace leaves an existing entry alone, so `at` keeps pointing to the first line that gave
    // the setting, which the message quotes.
    const auto [at, added] = seen_.emplace(name, number);
    if (!added) {
        problem(number,
                "'" + name + "' is given twice (first on line " + std::to_string(at->second) + ")");
    }
    return added;
}

void RulesDecoder::setting(int number, const std::string& name, std::string_view value) {
    LeagueRules& rules = reading_.rules;
    // Handled ahead of the duplicate check because a season can have several penalties, one a
    // line.
    if (name == "penalty") {
        penalty(number, value);
        return;
    }
    const bool known = name == "points" || name == "pole bonus" || name == "most laps led bonus" ||
                       name == "lap led bonus" || name == "count" || name == "tie-break" ||
                       name == "minimum starts";
    if (!known) {
        problem(number, "'" + name + "' is no setting of korvant.rul");
        return;
    }
    // The name counts as given even if its value then proves bad, so a second line for it is
    // reported as a duplicate and its value is not read.
    if (!firstTime(number, name)) {
        return;
    }
    if (name == "points") {
        points(number, value);
    } else if (name == "pole bonus") {
        bonus(number, name, value, rules.poleBonus);
    } else if (name == "most laps led bonus") {
        bonus(number, name, value, rules.mostLapsLedBonus);
    } else if (name == "lap led bonus") {
        bonus(number, name, value, rules.lapLedBonus);
    } else if (name == "count") {
        count(number, value);
    } else if (name == "tie-break") {
        // The last branch takes whatever known name is left, which is 'minimum starts'. A name
        // added to `known` needs its own branch above, or it would be read as this one.
        tieBreaks(number, value);
    } else if (!wholeNumber(value, 0, raceLimit, rules.minimumStarts)) {
        problem(number, "'minimum starts' must be " + range(0, raceLimit));
    }
}

void RulesDecoder::points(int number, std::string_view value) {
    const std::vector<std::string_view> given = words(value);
    if (given.empty() || given.size() > rulesPointsLimit) {
        problem(number, "'points' needs from 1 to " + std::to_string(rulesPointsLimit) +
                            " numbers, one for each finishing place");
        return;
    }
    // Filled aside and moved in at the end, so a bad word leaves the default table. The given list
    // replaces the defaults entirely: "10, 5" scores two places.
    std::vector<int> table;
    for (const std::string_view word : given) {
        int points = 0;
        if (!wholeNumber(word, 0, amountLimit, points)) {
            problem(number,
                    "'points': '" + std::string(word) + "' is not " + range(0, amountLimit));
            return;
        }
        table.push_back(points);
    }
    reading_.rules.points = std::move(table);
}

void RulesDecoder::bonus(int number, const std::string& name, std::string_view value, int& bonus) {
    if (!wholeNumber(value, 0, amountLimit, bonus)) {
        problem(number, "'" + name + "' must be " + range(0, amountLimit));
    }
}

void RulesDecoder::count(int number, std::string_view value) {
    // A local copy, since the words below are views into it. "Drop  Worst 2" arrives here as "drop
    // worst 2" and sets dropWorst to 2.
    const std::string text = settingName(value);
    const std::vector<std::string_view> given = words(text);
    LeagueRules& rules = reading_.rules;
    const std::string wrong = "'count' must be 'all', 'best N' or 'drop worst N'";
    // Nothing to store: the defaults of countBest and dropWorst are 0, which already counts all
    // results. That is also why N starts at 1 in the other forms.
    if (given.size() == 1 && given[0] == "all") {
        return;
    }
    if (given.size() == 2 && given[0] == "best") {
        if (!wholeNumber(given[1], 1, raceLimit, rules.countBest)) {
            problem(number, "'count': the best N results, N " + range(1, raceLimit));
        }
        return;
    }
    if (given.size() == 3 && given[0] == "drop" && given[1] == "worst") {
        if (!wholeNumber(given[2], 1, raceLimit, rules.dropWorst)) {
            problem(number, "'count': drop worst N, N " + range(1, raceLimit));
        }
        return;
    }
    problem(number, wrong);
}

void RulesDecoder::tieBreaks(int number, std::string_view value) {
    std::vector<TieBreak> order;
    std::size_t at = 0;
    const std::string text = settingName(value);
    // The test is <= so that an empty item after a last comma is seen. "countback," has 10
    // characters: its comma is at 9, `at` becomes 10, and the empty item found there is refused.
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string item(trimmed(std::string_view(text).substr(at, comma - at)));
        at = comma + 1;
        // The starting value serves the item "database", which passes through the chain without a
        // branch of its own.
        TieBreak tieBreak = TieBreak::Database;
        if (item == "countback") {
            tieBreak = TieBreak::Countback;
        } else if (item == "best finish") {
            tieBreak = TieBreak::BestFinish;
        } else if (item != "database") {
            problem(number, "'tie-break': '" + item +
                                "' is none of 'countback', 'best finish' and 'database'");
            return;
        }
        if (std::find(order.begin(), order.end(), tieBreak) != order.end()) {
            problem(number, "'tie-break': '" + item + "' is given twice");
            return;
        }
        order.push_back(tieBreak);
    }
    reading_.rules.tieBreaks = std::move(order);
}

// penalty = RACE, DRIVER, N points (or N places), REASON
void RulesDecoder::penalty(int number, std::string_view value) {
    std::vector<std::string_view> fields;
    // At most three commas divide the value, so the reason may hold more: "3, NAME, 5 points,
    // late, twice" has the reason "late, twice". A driver's name cannot contain a comma.
    for (int k = 0; k < 3; ++k) {
        const std::size_t comma = value.find(',');
        if (comma == std::string_view::npos) {
            break;
        }
        fields.push_back(trimmed(value.substr(0, comma)));
        value.remove_prefix(comma + 1);
    }
    fields.push_back(trimmed(value));
    if (fields.size() != 4 || fields[3].empty()) {
        problem(number, "'penalty' needs: race, driver, N points or N places, reason");
        return;
    }
    Penalty penalty;
    // Kept with the penalty so that messages made after the decoding can still name its line.
    penalty.line = number;
    if (!wholeNumber(fields[0], 1, raceLimit, penalty.race)) {
        problem(number, "'penalty': the race '" + std::string(fields[0]) + "' is not " +
                            range(1, raceLimit));
        return;
    }
    if (fields[1].empty() || fields[1].size() > driverNameLimit) {
        problem(number, "'penalty': the driver's name must have from 1 to " +
                            std::to_string(driverNameLimit) + " characters");
        return;
    }
    penalty.driver = std::string(fields[1]);
    const std::string amountText = settingName(fields[2]);
    const std::vector<std::string_view> amount = words(amountText);
    const bool unit = amount.size() == 2 && (amount[1] == "point" || amount[1] == "points" ||
                                             amount[1] == "place" || amount[1] == "places");
    // `unit` is tested first because it guarantees the two words that amount[0] here and amount[1]
    // below rely on.
    if (!unit || !wholeNumber(amount[0], 1, amountLimit, penalty.amount)) {
        problem(number, "'penalty': '" + std::string(fields[2]) +
                            "' is not 'N points' or 'N places', N " + range(1, amountLimit));
        return;
    }
    penalty.kind = amount[1].starts_with("point") ? PenaltyKind::Points : PenaltyKind::Places;
    penalty.reason = std::string(fields[3]);
    // Reached after each field has passed, so a refused penalty leaves nothing behind. Penalties
    // keep the order of their lines.
    reading_.rules.penalties.push_back(std::move(penalty));
}

}  // namespace

RulesReading parseLeagueRules(const std::vector<std::string>& lines) {
    RulesDecoder decoder;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Line numbers in the messages count from 1.
        decoder.line(static_cast<int>(i + 1), lines[i]);
    }
    return decoder.finish();
}

int countedResults(const LeagueRules& rules, int seasonRaces) {
    // A best-N rule takes precedence and is returned as it stands, whatever the season's length.
    if (rules.countBest > 0) {
        return rules.countBest;
    }
    // Dropping 2 of 16 races counts 14; dropping 20 of 16 would be negative, so at least one
    // result is kept.
    return rules.dropWorst > 0 ? std::max(seasonRaces - rules.dropWorst, 1) : seasonRaces;
}

}  // namespace formats
