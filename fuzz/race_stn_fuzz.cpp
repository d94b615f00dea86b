// The simulator's NNrace.stn as the input: korvant captures it behind its header and scores
// it into the season database and the standings report. Its lines also go through the
// result-line rules directly. A race that is not scored leaves korvant.pts as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scoring/standings.h"
#include "support/scoring_season.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzing::asText(data, size);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        lines.emplace_back(input.substr(start, end - start + 1));
        start = end + 1;
    }
    const korvant::DriverTable table = scoring::scoreResultLines(lines);
    for (std::size_t i = 1; i < table.size(); ++i) {
        fuzzing::require(table[i - 1].points >= table[i].points, "the table runs by points");
    }
    fuzzing::fuzzRaceScoring(fuzzing::raceResultsPath, input);
    return 0;
}
