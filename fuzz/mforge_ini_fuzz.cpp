// m-forge.ini and drivers2.txt as the input, in that order, split at the first four zero
// bytes (without them, the roster is a fixed one of eleven lines): the roster line patch
// runs on them in an empty folder. m-forge.ini is never changed, the roster is never lost
// and no drivers2.000 is left behind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "carset_tool/roster_patch.h"
#include "support/scratch_folder.h"

namespace {

constexpr std::string_view splitMark("\0\0\0\0", 4);

std::string fixedRoster() {
    std::string text;
    for (int i = 1; i <= 9; ++i) {
        text += "; header " + std::to_string(i) + "\r\n";
    }
    text += "       1        100 100 100 100 100 100 100 100 Ann_Player\r\n";
    text += "       2         90  91  92  93  94  95  96  97 Bob_Computer\r\n";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzing::asText(data, size);
    const std::size_t mark = input.find(splitMark);
    const std::string_view ini = input.substr(0, mark);
    const std::string roster = mark == std::string_view::npos
                                   ? fixedRoster()
                                   : std::string(input.substr(mark + splitMark.size()));
    fuzzing::freshScratchFolder();
    fuzzing::writeScratchFile("m-forge.ini", ini);
    fuzzing::writeScratchFile("drivers2.txt", roster);
    mforge::patchRosterLine();
    fuzzing::require(fuzzing::readScratchFile("m-forge.ini") == ini, "m-forge.ini is kept");
    fuzzing::require(fuzzing::scratchFileExists("drivers2.txt"), "the roster is never lost");
    fuzzing::require(!fuzzing::scratchFileExists("drivers2.000"), "no drivers2.000 is left");
    return 0;
}
