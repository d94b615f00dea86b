/*
 * Turns a typed session word, a short word or a set of terminal answers into a SessionRequest, and
 * a request back into a word. The three ways of asking end in the same parser: short words are
 * filled up from the defaults and terminal answers are joined with colons, so parseSessionWord
 * holds the rules for what is accepted. The small parsers report failure by returning false, and
 * the caller then puts the reason in the error text and returns nothing.
 */
#include "session_word.h"

#include <cctype>
#include <istream>
#include <ostream>
#include <vector>

namespace standin {
namespace {

// Keeps empty parts, so "q::indy" gives "q", "" and "indy", and an empty word gives one empty
// part. The position of a part therefore tells its meaning.
std::vector<std::string> splitAtColons(std::string_view word) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = word.find(':', start);
        // After the last colon the search gives npos; the huge length this makes is cut by substr
        // to what is left of the word.
        parts.emplace_back(word.substr(start, colon - start));
        if (colon == std::string_view::npos) {
            return parts;
        }
        start = colon + 1;
    }
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// Empty text counts as no number, which spares parseSeed a conversion that would throw.
bool allDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// Sets timeMode for "qt" but never clears it, so the caller must start it at false. Both outputs
// stay as they were when the word is unknown.
bool parseKind(std::string_view text, SessionKind& kind, bool& timeMode) {
    const std::string word = lower(text);
    if (word == "qual" || word == "q") {
        kind = SessionKind::Qualifying;
        return true;
    }
    if (word == "qt") {
        kind = SessionKind::Qualifying;
        timeMode = true;
        return true;
    }
    if (word == "race" || word == "r") {
        kind = SessionKind::Race;
        return true;
    }
    return false;
}

// Takes 1 to 99 and pads to two digits, so "3" and "03" both give "03".
bool parseRaceTag(std::string_view text, std::string& tag) {
    if (!allDigits(text) || text.size() > 2 || text == "0" || text == "00") {
        return false;
    }
    tag = text.size() == 1 ? "0" + std::string(text) : std::string(text);
    return true;
}

// The name becomes part of a file path, so dots, slashes and spaces are refused along with names
// over eight characters.
bool parseTrack(std::string_view text, std::string& track) {
    if (text.empty() || text.size() > 8) {
        return false;
    }
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') {
            return false;  // a track is one folder name
        }
    }
    track = lower(text);
    return true;
}

// Nine digits at most: 999999999 fits in 32 bits, so neither stoul nor the cast can overflow.
bool parseSeed(std::string_view text, std::uint32_t& seed) {
    if (!allDigits(text) || text.size() > 9) {
        return false;
    }
    seed = static_cast<std::uint32_t>(std::stoul(std::string(text)));
    return true;
}

// Each flag sets one field to a fixed value, so order and repeats make no difference. Upper and
// lower case are the same.
bool applyFlag(std::string_view flag, SessionRequest& request) {
    const std::string word = lower(flag);
    if (word == "time") {
        request.timeMode = true;
    } else if (word == "nostn") {
        request.writeStn = false;
    } else if (word == "nobin") {
        request.writeBin = false;
    } else if (word == "scribble") {
        request.scribble = true;
    } else {
        return false;
    }
    return true;
}

// Asks one question; an empty answer takes the default (shown in brackets when there is one).
bool askLine(std::istream& in, std::ostream& out, std::string_view question,
             const std::string& fallback, std::string& answer) {
    out << question;
    if (!fallback.empty()) {
        out << " [" << fallback << "]";
    }
    out << ": " << std::flush;
    // Fails when the input ends before any character is read; the newline then closes the open
    // question line. A last line without a line end still counts as an answer.
    if (!std::getline(in, answer)) {
        out << '\n';
        return false;
    }
    // Must come before the empty test: a blank line that ends in CR LF would otherwise hold "\r"
    // and miss the default.
    if (!answer.empty() && answer.back() == '\r') {
        answer.pop_back();
    }
    if (answer.empty()) {
        answer = fallback;
    }
    return true;
}

// Keeps the kind as typed, so "qt" with race 03, track indy and seed 42 becomes "qt:03:indy:42"
// and keeps its time mode.
std::string wholeWord(std::string_view kind, const SessionDefaults& defaults) {
    return std::string(kind) + ":" + defaults.raceTag + ":" + defaults.track + ":" +
           std::to_string(defaults.seed);
}

}  // namespace

std::optional<SessionRequest> parseSessionWord(std::string_view word, std::string& error) {
    const std::vector<std::string> parts = splitAtColons(word);
    SessionRequest request;
    // Four parts are required; those after them are flags. Checking the count first makes the
    // fixed indices below valid.
    if (parts.size() < 4) {
        error = "expected SESSION:RACE:TRACK:SEED";
        return std::nullopt;
    }
    if (!parseKind(parts[0], request.kind, request.timeMode)) {
        error = "unknown session '" + parts[0] + "'";
        return std::nullopt;
    }
    if (!parseRaceTag(parts[1], request.raceTag)) {
        error = "bad race number '" + parts[1] + "'";
        return std::nullopt;
    }
    if (!parseTrack(parts[2], request.track)) {
        error = "bad track name '" + parts[2] + "'";
        return std::nullopt;
    }
    if (!parseSeed(parts[3], request.seed)) {
        error = "bad seed '" + parts[3] + "'";
        return std::nullopt;
    }
    // A colon at the end of the word makes an empty flag, which is refused like an unknown one.
    for (std::size_t i = 4; i < parts.size(); ++i) {
        if (!applyFlag(parts[i], request)) {
            error = "unknown flag '" + parts[i] + "'";
            return std::nullopt;
        }
    }
    return request;
}

std::optional<SessionRequest> parseSessionText(std::string_view text,
                                               const SessionDefaults& defaults,
                                               std::string& error) {
    if (text.find(':') != std::string_view::npos) {
        return parseSessionWord(text, error);
    }
    // These two are thrown away. The early parse lets a mistyped session be named as such before
    // missing defaults are complained about; the real values come from the parse of the whole
    // word.
    SessionKind kind = SessionKind::Qualifying;
    bool timeMode = false;
    if (!parseKind(text, kind, timeMode)) {
        error = "unknown session '" + std::string(text) + "' (q, qt or r)";
        return std::nullopt;
    }
    if (defaults.raceTag.empty() || defaults.track.empty()) {
        error =
            "no race prepared in cars\\wvydh78\\ (answer y to korvant's car-set question) "
            "and no whole word SESSION:RACE:TRACK:SEED given";
        return std::nullopt;
    }
    return parseSessionWord(wholeWord(text, defaults), error);
}

std::optional<SessionRequest> askSessionRequest(std::istream& in, std::ostream& out,
                                                const SessionDefaults& defaults,
                                                std::string& error) {
    std::string session, race, track, seed;
    // The chain stops at the first question that gets no answer, so later ones are not asked.
    if (!askLine(in, out, "Session (q = qualifying, qt = qualifying with times, r = race)", "q",
                 session) ||
        !askLine(in, out, "Race number", defaults.raceTag, race) ||
        !askLine(in, out, "Track", defaults.track, track) ||
        !askLine(in, out, "Seed", std::to_string(defaults.seed), seed)) {
        error = "no answer";
        return std::nullopt;
    }
    // Answers are checked here together, after the last question. Since they are joined with
    // colons, a seed answered as "42:nostn" also sets that flag.
    return parseSessionWord(session + ":" + race + ":" + track + ":" + seed, error);
}

// Writes flags just where they differ from the defaults of SessionRequest. Time mode comes out as
// ":time", so a request typed as "qt:3:indy:42" reads "qual:03:indy:42:time".
std::string describe(const SessionRequest& request) {
    std::string text = request.kind == SessionKind::Qualifying ? "qual" : "race";
    text += ":" + request.raceTag + ":" + request.track + ":" + std::to_string(request.seed);
    if (request.timeMode) {
        text += ":time";
    }
    if (!request.writeStn) {
        text += ":nostn";
    }
    if (!request.writeBin) {
        text += ":nobin";
    }
    if (request.scribble) {
        text += ":scribble";
    }
    return text;
}

}  // namespace standin
