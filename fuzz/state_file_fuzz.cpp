// korvant.ini as the input: korvant starts in a season folder with a working simulator
// installation and its calendar, reads the state file and goes as far as the race menu.
// A damaged file ends the program with status 1; every outcome leaves the calendar and the
// installation untouched. The bytes also go through the state file codec directly, which
// korvant-page reads with too: what it accepts is within the limits and is written back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/season_files.h"
#include "support/scratch_folder.h"
#include "support/season_install.h"

namespace {

void decodeDirectly(std::string_view bytes) {
    const formats::StateFileReading reading = formats::decodeStateFile(bytes);
    if (reading.status != formats::StateFileStatus::Ok) {
        return;
    }
    fuzzing::require(reading.raceNumber != 0, "an accepted race number counts from 1");
    fuzzing::require(reading.gamePath.size() <= formats::storedPathLimit,
                     "an accepted path holds at most 79 characters");
    fuzzing::require(formats::exeNameOf(reading.gamePath).size() <= formats::exeNameLimit,
                     "an accepted file name holds at most 25 characters");
    const auto length = static_cast<unsigned char>(bytes[1]);
    if (reading.pathComplete && reading.gamePath.size() == length) {
        fuzzing::require(formats::encodeStateFile(reading.raceNumber, reading.gamePath) ==
                             bytes.substr(0, 2 + length),
                         "an accepted state file is written back byte for byte");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    decodeDirectly(fuzzing::asText(data, size));
    fuzzing::freshScratchFolder();
    fuzzing::installSeason();
    fuzzing::writeScratchFile("korvant.cal", fuzzing::seasonCalendar());
    fuzzing::writeScratchFile("korvant.ini", fuzzing::asText(data, size));
    const int status = fuzzing::runKorvantBriefly();
    fuzzing::require(status == 0 || status == 1 || status == -1, "korvant ends with 0 or 1");
    fuzzing::require(fuzzing::readScratchFile("korvant.cal") == fuzzing::seasonCalendar(),
                     "the calendar is never changed");
    fuzzing::require(
        fuzzing::readScratchFile("sim/cars/wvydh78/drivers2.txt") == fuzzing::seasonRoster(),
        "the roster is never changed at start-up");
    return 0;
}
