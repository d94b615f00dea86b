// A race's real qualifying reference races\NN\NNqual.txt as the input: the qualifying chain
// (driver table, the player's qualifying, the real qualifying, the grid) runs on it with the
// other files fixed. racesave.bin gets the records' lap times alone, and only when the grid
// is computed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/scoring_season.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzing::asText(data, size);
    fuzzing::fuzzQualifying(fuzzing::qualifyingReferencePath, input);
    return 0;
}
