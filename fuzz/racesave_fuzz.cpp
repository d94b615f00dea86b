// The simulator's saved game racesave.bin as the input: the qualifying chain reads the
// records' lap times from it and writes the grid's back. Nothing but those two-byte fields
// changes, the file keeps its length, and a grid that is not computed changes nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/scoring_season.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzing::asText(data, size);
    fuzzing::fuzzQualifying(fuzzing::savedGamePath, input);
    return 0;
}
