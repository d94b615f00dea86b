// A race's real qualifying reference races\NN\NNqual.txt as the input: the qualifying chain
// (driver table, the player's qualifying, the real qualifying, the grid) runs on it with the
// other files fixed. racesave.bin gets the records' lap times alone, and only when the grid
// is computed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/headless.h"
#include "support/scoring_season.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzing::asText(data, size);
    fuzzing::freshScratchFolder();
    fuzzing::installScoringFiles();
    fuzzing::writeScratchFile(fuzzing::qualifyingReferencePath, input);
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
