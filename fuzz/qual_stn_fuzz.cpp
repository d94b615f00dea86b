// The simulator's NNqual.stn as the input: the qualifying chain (driver table, the player's
// qualifying, the real qualifying, the grid) runs on it with the other files fixed. The time
// texts of every line also go through the time readers directly. racesave.bin gets the
// records' lap times alone, and only when the grid is computed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scoring/qualifying_reference.h"
#include "screen/headless.h"
#include "support/scoring_season.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzing::asText(data, size);
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string_view line = input.substr(start, end - start);
        static_cast<void>(
            scoring::playerTimeFromText(line.substr(std::min<std::size_t>(47, line.size()))));
        static_cast<void>(scoring::referenceTimeFromText(line));
        start = end + 1;
    }
    fuzzing::freshScratchFolder();
    fuzzing::installScoringFiles();
    fuzzing::writeScratchFile(fuzzing::qualifyingResultsPath, input);
    const std::string before = fuzzing::readScratchFile(fuzzing::savedGamePath);
    fuzzing::ScoringRun run;
    bool computed = false;
    try {
        computed = run.qualifying();
    } catch (const screen::KeyScriptExhausted&) {
        fuzzing::require(false, "a run shows a few message boxes at most");
    }
    fuzzing::requireGridBytesOnly(before, fuzzing::readScratchFile(fuzzing::savedGamePath),
                                  computed);
    fuzzing::require(computed == fuzzing::scratchFileExists("03qual_r.stn"),
                     "the qualifying report is written exactly when the grid is");
    return 0;
}
