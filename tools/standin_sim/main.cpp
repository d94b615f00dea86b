// standin-sim: a stand-in for the Indycar 2 simulator, for tests and demonstrations. It runs
// in the simulator's folder (the current folder) and leaves there the files a player saves
// in the real simulator.
//
// Command line: the session word as the first argument; further arguments are only logged
// (korvant passes the parameter text split at its first space). Without arguments the
// program asks for the session, race number, track and seed on standard input, each with a
// default that Enter takes; the end of input at a question leaves without any result file.
//
// Short words play the race the car set was prepared for, with a seed from the clock:
//   "q" (or "qual")  qualifying, speeds      "qt"  qualifying, lap times under "Time"
//   "r" (or "race")  the race
// The prepared race is the goNN.bat in cars\wvydh78\ written last (korvant copies the race's
// batch file there at its start when the car-set question is answered with y; the batch files
// of earlier races, also of the season before, stay there), the highest race number of those
// written at the same moment; its track is
// the first word of that batch file that names a folder tracks\NAME\ holding NAME.dat.
//
// Session word: SESSION:RACE:TRACK:SEED[:FLAG...]
//   SESSION  "qual" (or "q") for qualifying, "qt" for qualifying with times, "race" (or "r")
//            for the race
//   RACE     the race number, 1 to 99 ("3" and "03" alike)
//   TRACK    the track folder name below tracks\ (at most 8 letters, digits, "_" or "-")
//   SEED     a decimal number (at most 9 digits) from which every random choice follows,
//            so that a run can be repeated
//   FLAG     "time"     qualifying results as lap times under a "Time" header
//            "nostn"    leave out the session's results file (NNqual.stn or NNrace.stn)
//            "nobin"    leave out racesave.bin (qualifying)
//            "scribble" overwrite bytes 0 to 156 of gameopts.cfg with 0xEE and write "SIM!"
//                       at offset 157, as a simulator that saves its options would
// Examples: "q", "qt", "r", "qual:03:indy:42", "qual:3:indy:42:time:nobin",
// "race:03:indy:42:nostn".
//
// Files, below tracks\TRACK\ (text files with CR LF line ends):
//   NNqual.stn    qualifying order; each line holds the driver's name from column 10 and the
//                 speed (mph) from column 49, or in time mode the time text " m:ss.sss"
//                 from column 47
//   racesave.bin  the qualifying lap of roster place i (0 = the player) in thousandths of a
//                 second, unsigned 16-bit little-endian at 821 + 81 * i
//   NNrace.stn    race results: position at column 1, "#" and the car number at 5, starting
//                 position at 9, name at 20, laps completed at 54, laps led at 60; the
//                 column header holds "# " so that it is not taken for a result
// The field is cars\wvydh78\drivers2.txt from line 10 on (the player first), cut to the
// number of cars of gameopts.cfg (offset 85) when it is 1 or more; lap times follow the
// drivers' ratings and, for the computer drivers, the strength at offset 64.
//
// Log: standin.log in the current folder, rewritten by every run:
//   folder: <current folder>
//   arguments: <count>
//   argument <n>: [<text>]
//   session: <word> | error: <reason>
//   options: <the bytes 0 to 156 of gameopts.cfg as read, two hex digits each> | none
//   wrote: <path> | cannot write: <path> | grid from: <path> | no grid: <path>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "field.h"
#include "formats/simulator_setup.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/program_arguments.h"
#include "prepared_race.h"
#include "session_word.h"
#include "sessions.h"

namespace {

constexpr const char* logFile = "standin.log";
constexpr std::size_t scribbleOffset = 157;

std::string hexBytes(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        if (!text.empty()) {
            text += ' ';
        }
        text += pair;
    }
    return text;
}

std::string argumentLines(const std::vector<std::string>& arguments) {
    std::string text = "arguments: " + std::to_string(arguments.size()) + "\n";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        text += "argument " + std::to_string(i + 1) + ": [" + arguments[i] + "]\n";
    }
    return text;
}

void writeLog(const std::string& text) {
    platform::File file =
        platform::File::open(logFile, platform::OpenKind::Write, platform::FileMode::Text);
    if (!file || !file.write(text)) {
        std::fprintf(stderr, "standin-sim: cannot write %s\n", logFile);
    }
}

// Changes the options file as a simulator that saves its settings would.
void scribbleOptions() {
    platform::File file = platform::File::open(
        formats::optionsFileName, platform::OpenKind::ReadWrite, platform::FileMode::Binary);
    if (!file) {
        return;
    }
    const std::vector<std::uint8_t> filler(formats::optionsBlockSize, 0xEE);
    file.write(filler.data(), filler.size());
    if (file.seek(static_cast<std::int64_t>(scribbleOffset))) {
        file.write("SIM!");
    }
}

constexpr std::int64_t seedRange = 1'000'000'000;  // seeds have at most 9 digits

std::optional<standin::SessionRequest> requestFrom(const std::vector<std::string>& arguments,
                                                   std::string& error) {
    platform::SystemClock clock;
    const auto seed = static_cast<std::uint32_t>(clock.seconds() % seedRange);
    const standin::SessionDefaults defaults = standin::preparedRace(seed);
    if (arguments.empty()) {
        return standin::askSessionRequest(std::cin, std::cout, defaults, error);
    }
    return standin::parseSessionText(arguments.front(), defaults, error);
}

}  // namespace

int main(int argc, char** argv) {
    const platform::Utf8Console console;
    std::vector<std::string> arguments = platform::programArguments(argc, argv);
    if (!arguments.empty()) {
        arguments.erase(arguments.begin());  // its own name (argv may even lack it)
    }
    std::string log = "folder: " + platform::currentFolder() + "\n" + argumentLines(arguments);

    const std::optional<std::vector<std::uint8_t>> options = standin::readOptionsBlock();
    log += "options: " + (options ? hexBytes(*options) : std::string("none")) + "\n";

    std::string error;
    const std::optional<standin::SessionRequest> request = requestFrom(arguments, error);
    if (!request) {
        writeLog(log + "error: " + error + "\n");
        std::cout << "standin-sim: " << error << "\n";
        return arguments.empty() ? 0 : 1;
    }
    log += "session: " + standin::describe(*request) + "\n";

    const std::vector<std::uint8_t> block = options.value_or(std::vector<std::uint8_t>());
    const int carCount = formats::optionsNumberAt(block, formats::optCarCount).value_or(0);
    const int strength = formats::optionsNumberAt(block, formats::optRealStrength).value_or(100);
    const std::vector<standin::Driver> field = standin::loadField(carCount);
    const standin::SessionReport report = request->kind == standin::SessionKind::Qualifying
                                              ? standin::runQualifying(*request, field, strength)
                                              : standin::runRace(*request, field, strength);
    for (const std::string& line : report.lines) {
        log += line + "\n";
    }
    if (request->scribble) {
        scribbleOptions();
    }
    writeLog(log);
    std::cout << "standin-sim: " << standin::describe(*request) << ", " << field.size()
              << " cars\n";
    return 0;
}
