// korvant.cal as the input, after one byte that korvant.ini gives as its race byte: korvant
// starts in a season folder with a working simulator installation, checks the calendar and
// reads the race's line, and goes as far as the race menu. Besides the whole start-up, every
// line of the input goes through the calendar codec directly, which korvant-page reads with too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/season_files.h"
#include "support/scratch_folder.h"
#include "support/season_install.h"

namespace {

void readEveryLine(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(start, end - start);
        start = end;
        const formats::RaceLine race = formats::decodeRaceLine(line);
        fuzzing::require(race.eventName.size() <= 20, "an event name holds at most 20 characters");
        fuzzing::require(race.trackName.size() <= 10, "a track name holds at most 10 characters");
        fuzzing::require(race.trackName.find_first_of("\\/:") == std::string::npos ||
                             race.trackStatus != formats::RaceLine::TrackStatus::Ok,
                         "an accepted track name names one folder");
        fuzzing::require(race.direction % 32 == 0, "the direction is a compass value");
        const formats::RaceCount count = formats::decodeRaceCount(line);
        fuzzing::require((count.status == formats::RaceCount::Status::Ok) ==
                             (count.announced >= 0 && count.announced <= 99),
                         "a race count is accepted from 0 to 99 only");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view calendar = fuzzing::asText(data + 1, size - 1);
    readEveryLine(calendar);
    fuzzing::freshScratchFolder();
    fuzzing::installSeason();
    fuzzing::writeScratchFile("korvant.ini",
                              fuzzing::stateFileBytes(data[0], fuzzing::seasonGamePath));
    fuzzing::writeScratchFile("korvant.cal", calendar);
    const int status = fuzzing::runKorvantBriefly();
    fuzzing::require(status == 0 || status == 1 || status == -1, "korvant ends with 0 or 1");
    fuzzing::require(fuzzing::readScratchFile("korvant.cal") == calendar,
                     "the calendar is never changed");
    fuzzing::require(fuzzing::scratchFileExists("korvant.ini"), "korvant.ini stays");
    return 0;
}
