// The season database korvant.pts as the input: a fixed race is captured and scored into it.
// Its lines also go through the database line reader directly. A race that is not scored
// leaves korvant.pts as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scoring/standings.h"
#include "support/scoring_season.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzing::asText(data, size);
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const korvant::DriverRecord record =
            scoring::parseDatabaseLine(input.substr(start, end - start + 1));
        fuzzing::require(scoring::databaseLine(record).back() == '\n', "a database line ends");
        start = end + 1;
    }
    fuzzing::fuzzRaceScoring(fuzzing::databasePath, input);
    return 0;
}
