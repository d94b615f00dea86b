// A race's real qualifying reference races\NN\NNqual.txt as the input: the qualifying chain
// (driver table, the player's qualifying, the real qualifying, the grid) runs on it with the
// other files fixed. racesave.bin gets the records' lap times alone, and only when the grid
// is computed. The lines also go through the mode check's reading of the drivers' values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scoring/qualifying_modes.h"
#include "support/scoring_season.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzing::asText(data, size);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        lines.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    // The mode check's reading of the drivers' values, an empty name among them.
    static_cast<void>(scoring::referenceQualifyingValues(lines, {"Bo Racer", "Al Unser", ""}));
    fuzzing::fuzzQualifying(fuzzing::qualifyingReferencePath, input);
    return 0;
}
