// The simulator's NNqual.stn as the input: the qualifying chain (driver table, the player's
// qualifying, the real qualifying, the grid) runs on it with the other files fixed. The time
// texts of every line also go through the time readers directly, and the lines through the
// mode check's reading of the player's value. racesave.bin gets the
// records' lap times alone, and only when the grid is computed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/qualifying_files.h"
#include "scoring/qualifying_modes.h"
#include "support/scoring_season.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzing::asText(data, size);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string_view line = input.substr(start, end - start);
        static_cast<void>(formats::simulatorTime(line));
        static_cast<void>(formats::referenceTimeFromText(line));
        lines.emplace_back(line);
        start = end + 1;
    }
    // The mode check's reading of the player's value, with the roster's player and without.
    static_cast<void>(scoring::simulatorQualifyingValues(lines, "Ann Player"));
    static_cast<void>(scoring::simulatorQualifyingValues(lines, ""));
    fuzzing::fuzzQualifying(fuzzing::qualifyingResultsPath, input);
    return 0;
}
