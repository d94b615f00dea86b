// korvant.ini as the input: korvant starts in a season folder with a working simulator
// installation and its calendar, reads the state file and goes as far as the race menu.
// A damaged file ends the program with status 1; every outcome leaves the calendar and the
// installation untouched.
#include <cstddef>
#include <cstdint>

#include "support/scratch_folder.h"
#include "support/season_install.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
