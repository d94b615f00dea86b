/*
 * Tells whether the grid may be computed, by reading the simulator's results and the real
 * qualifying and comparing the kind of value each holds. The player's name goes with the first
 * file and the computer drivers' names with the second, so ctx.drivers must be loaded before the
 * call. Only a mismatch opens a box and returns false.
 */
#include "season/qualifying_check.h"

#include <string>
#include <vector>

#include "formats/text_lines.h"
#include "platform/paths.h"
#include "scoring/qualifying_modes.h"
#include "screen/graphics.h"
#include "screen/panels.h"

namespace korvant {

namespace {

std::vector<std::string> linesOf(const std::string& path) {
    return formats::readTextLines(path, lineBufferSize).lines;
}

std::string fileNameOf(const std::string& path) {
    return path.substr(platform::afterLastBackslash(path));
}

}  // namespace

bool qualifyingValuesMatch(screen::Graphics& gfx, Context& ctx) {
    if (ctx.drivers.empty()) {
        return true;  // nothing to compare; the grid step reports the missing player
    }
    std::vector<std::string> computerDrivers;
    // Entry 0 is the player, so the reference is asked only about the entries from 1 on: with four
    // drivers, entries 1 to 3.
    for (std::size_t i = 1; i < ctx.drivers.size(); ++i) {
        computerDrivers.push_back(ctx.drivers[i].name);
    }
    const SeasonState& s = ctx.state;
    const scoring::QualifyingValues simulator =
        scoring::simulatorQualifyingValues(linesOf(s.qualResultsPath), ctx.drivers[0].name);
    const scoring::QualifyingValues reference =
        scoring::referenceQualifyingValues(linesOf(s.qualRefPath), computerDrivers);
    if (!scoring::qualifyingValuesDisagree(simulator, reference)) {
        return true;
    }
    const std::string which = fileNameOf(s.qualResultsPath) + " holds " +
                              std::string(scoring::qualifyingValuesName(simulator)) + ", " +
                              fileNameOf(s.qualRefPath) + " holds " +
                              std::string(scoring::qualifyingValuesName(reference));
    // The advice names the reference's kind, because the player can qualify again while the real
    // qualifying is given.
    screen::showMessageBox(gfx, "Error !!!", screen::red,
                           "The qualifying results and the real qualifying don't match !", which,
                           "No grid was written: qualify again with the game set for " +
                               std::string(scoring::qualifyingValuesName(reference)),
                           "Press any key to continue");
    return false;
}

}  // namespace korvant
