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

// Parses "qual:03:indy:42[:flag...]"; a reason in `error` when the word is not one.
std::optional<SessionRequest> parseSessionWord(std::string_view word, std::string& error);

// Asks session, race number, track and seed; nothing when the input ends or an answer is
// not understood (reason in `error`).
std::optional<SessionRequest> askSessionRequest(std::istream& in, std::ostream& out,
                                                std::string& error);

// The request in word form, for the log.
std::string describe(const SessionRequest& request);

}  // namespace standin
