#pragma once
// What the stand-in simulator is asked to do: one session word from the command line, or the
// answers to its questions on the terminal.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

enum class SessionKind { Qualifying, Race };

struct SessionRequest {
    SessionKind kind = SessionKind::Qualifying;
    std::string raceTag;  // two digits
    std::string track;    // lower case
    std::uint32_t seed = 0;
    bool timeMode = false;  // qualifying results as times under a "Time" header
    bool writeStn = true;   // the session's .stn results file
    bool writeBin = true;   // racesave.bin (qualifying only)
    bool scribble = false;  // overwrite the options block while running
};

// What a session plays when it is not told: the race korvant prepared the car set for, its
// track and a seed. Empty texts where nothing was found.
struct SessionDefaults {
    std::string raceTag;
    std::string track;
    std::uint32_t seed = 0;
};

// Parses "qual:03:indy:42[:flag...]"; a reason in `error` when the word is not one.
std::optional<SessionRequest> parseSessionWord(std::string_view word, std::string& error);

// A whole word as above, or a short one that plays the defaults: "q" (or "qual") qualifying,
// "qt" qualifying with times, "r" (or "race") the race.
std::optional<SessionRequest> parseSessionText(std::string_view text,
                                               const SessionDefaults& defaults, std::string& error);

// Asks session, race number, track and seed, each with its default shown in brackets and
// taken on an empty answer; nothing when the input ends or an answer is not understood
// (reason in `error`).
std::optional<SessionRequest> askSessionRequest(std::istream& in, std::ostream& out,
                                                const SessionDefaults& defaults,
                                                std::string& error);

// The request in word form, for the log.
std::string describe(const SessionRequest& request);

}  // namespace standin
