// m-forge.ini and drivers2.txt as the input, in that order, split at the first four zero
// bytes (without them, the roster is a fixed one of eleven lines): the roster line patch
// runs on them in an empty folder. m-forge.ini is never changed and nothing else is left in
// the folder. A refused patch leaves the roster byte for byte; a patch changes line 10 alone
// (the lines compared as text mode reads them, up to a final Ctrl-Z).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "carset_tool/roster_patch.h"
#include "support/scratch_folder.h"

namespace {

constexpr std::string_view splitMark("\0\0\0\0", 4);

// The lines of a text as text mode reads them: up to the first Ctrl-Z, carriage returns
// dropped, split after each line feed.
std::vector<std::string> textLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\r') {
            continue;
        }
        line += c;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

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
    const bool patched = mforge::patchRosterLine();
    fuzzing::require(fuzzing::readScratchFile("m-forge.ini") == ini, "m-forge.ini is kept");
    fuzzing::require(fuzzing::listScratchFolder() == "drivers2.txt\nm-forge.ini\n",
                     "the roster is never lost and no other file is left");
    const std::string now = fuzzing::readScratchFile("drivers2.txt");
    if (!patched) {
        fuzzing::require(now == roster, "a refused patch leaves the roster byte for byte");
        return 0;
    }
    const std::vector<std::string> before = textLines(roster);
    const std::vector<std::string> after = textLines(now);
    fuzzing::require(before.size() == after.size(), "the patch keeps the number of lines");
    for (std::size_t i = 0; i < before.size(); ++i) {
        fuzzing::require(i == 9 || before[i] == after[i], "only line 10 changes");
    }
    return 0;
}
