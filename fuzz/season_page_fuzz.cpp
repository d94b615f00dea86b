// A season folder as the input, as korvant-page reads it: the parts between the separator
// lines "|||" are, in this order, korvant.cal, the race byte of korvant.ini (its path names the
// car set of sim\ below), the roster's lines, and race 1's NNrace.stn, NNqual_r.stn and
// NNstand.stn, then korvant.pts. korvant-page reads the calendar, the state file, the player's
// line of the roster and every report, and writes the page. It ends with status 0 and a whole
// page, or status 1 and no page; no file but season.html is written, and every input file
// keeps its bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "page/korvant_page.h"
#include "support/scratch_folder.h"

namespace {

constexpr std::string_view separator = "|||\n";
constexpr const char* simulatorPath = "sim\\indy.exe";

struct SeasonFile {
    const char* path;
    std::string bytes;
};

std::vector<std::string_view> parts(std::string_view input) {
    std::vector<std::string_view> split;
    while (split.size() < 6) {
        const std::size_t at = input.find(separator);
        if (at == std::string_view::npos) {
            break;
        }
        split.push_back(input.substr(0, at));
        input.remove_prefix(at + separator.size());
    }
    split.push_back(input);
    return split;
}

std::vector<SeasonFile> seasonFiles(std::string_view input) {
    const std::vector<std::string_view> split = parts(input);
    const char* paths[] = {"korvant.cal", "korvant.ini",  "sim/cars/wvydh78/drivers2.txt",
                           "01race.stn",  "01qual_r.stn", "01stand.stn",
                           "korvant.pts"};
    std::vector<SeasonFile> files;
    for (std::size_t i = 0; i < split.size(); ++i) {
        std::string bytes(split[i]);
        if (i == 1) {
            // The race byte as given (race 2 without one), then the path of the car set.
            const char race = bytes.empty() ? static_cast<char>(82) : bytes[0];
            bytes = std::string(1, race) +
                    static_cast<char>(std::string_view(simulatorPath).size()) + simulatorPath;
        }
        files.push_back({paths[i], std::move(bytes)});
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<SeasonFile> files = seasonFiles(fuzzing::asText(data, size));
    fuzzing::freshScratchFolder();
    for (const SeasonFile& file : files) {
        fuzzing::writeScratchFile(file.path, file.bytes);
    }
    const std::string listedBefore = fuzzing::listScratchFolder();
    std::ostringstream out;
    std::ostringstream err;
    const int status = page::runSeasonPage({"."}, out, err);
    fuzzing::require(status == 0 || status == 1, "korvant-page ends with 0 or 1");
    const std::string page = fuzzing::readScratchFile("season.html");
    if (status == 0) {
        fuzzing::require(
            page.size() > 16 && page.compare(page.size() - 16, 16, "</body>\n</html>\n") == 0,
            "a page that was written is whole");
    } else {
        fuzzing::require(!fuzzing::scratchFileExists("season.html"), "a failed run writes no page");
    }
    // The page is the only new entry (the listing is sorted, one name a line).
    std::string listedAfter = fuzzing::listScratchFolder();
    if (status == 0) {
        const std::size_t at = listedAfter.find("season.html\n");
        fuzzing::require(at != std::string::npos, "the page is in the folder");
        listedAfter.erase(at, std::string_view("season.html\n").size());
    }
    fuzzing::require(listedAfter == listedBefore, "no other file is written");
    for (const SeasonFile& file : files) {
        fuzzing::require(fuzzing::readScratchFile(file.path) == file.bytes,
                         "no input file is changed");
    }
    return 0;
}
