#include "simulator/carset_refresh.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "dos/programs.h"
#include "formats/fields.h"
#include "formats/simulator_setup.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/race_files.h"
#include "screen/graphics.h"
#include "screen/menu_screen.h"
#include "screen/panels.h"
#include "simulator/session_paths.h"

namespace simulator {
namespace {

// Copies the whole source; false when a read or a write failed, so that a copy cut short is
// never put in the destination's place.
bool copyContent(platform::File& source, platform::File& target) {
    const platform::File::CopyResult result =
        source.copyTo(target, std::numeric_limits<std::uint64_t>::max(), copyBufferSize);
    return !result.writeFailed && !source.readFailed();
}

void setReadOnly(std::string_view path, bool readOnly) {
    const std::optional<unsigned> attributes = platform::getAttributes(path);
    if (!attributes) {
        return;
    }
    platform::setAttributes(path, readOnly ? *attributes | platform::attrReadOnly
                                           : *attributes & ~platform::attrReadOnly);
}

bool askForRefresh(screen::Graphics& gfx) {
    for (;;) {
        const int key = screen::showMessageBox(
            gfx, "Question !!!", 0, "Would you like to run patch to update carset",
            "with all the cars painting and 'drivers2.txt' values ?", "Select (Y=yes or N=no)",
            "WARNING: if you select NO - the standings may be incorrect !!!");
        if (key == 'Y' || key == 'y') {
            return true;
        }
        if (key == 'N' || key == 'n') {
            return false;
        }
    }
}

void copyRaceFiles(const korvant::SeasonState& state) {
    const std::string from = korvant::raceFolderPath(state, state.raceNumber);
    const std::string& to = state.carSetFolder;
    const std::string batchName = "go" + state.raceTag + ".bat";
    const std::string programName = "mip" + state.raceTag + ".exe";
    const std::string rosterName = formats::roster::fileName;

    copyRaceFile(to + batchName, from + batchName, platform::FileMode::Text);
    copyRaceFile(to + programName, from + programName, platform::FileMode::Binary);
    setReadOnly(from + rosterName, false);
    copyRaceFile(to + rosterName, from + rosterName, platform::FileMode::Text);
    setReadOnly(from + rosterName, true);
    setReadOnly(to + rosterName, true);
}

// The batch runs in a DOS drive C: that is the game folder (the car-set folder's place below
// it, "cars\wvydh78\", taken off), starting in C:\CARS\WVYDH78.
void runRaceBatchFile(const korvant::SeasonState& state) {
    const std::string subfolder = korvant::carSetSubfolder;
    const std::string& carSet = state.carSetFolder;
    const bool below =
        carSet.size() >= subfolder.size() &&
        platform::lowerCase(carSet.substr(carSet.size() - subfolder.size())) == subfolder;
    const std::string gameFolder =
        below ? carSet.substr(0, carSet.size() - subfolder.size()) : carSet;
    const std::string startFolder =
        below ? "\\" + withoutTrailingSeparator(subfolder) : std::string("\\");
    platform::restoreFolder(withoutTrailingSeparator(state.carSetFolder));
    dos::runBatchFile("go" + state.raceTag + ".bat",
                      platform::hostPath(gameFolder.empty() ? std::string(".") : gameFolder),
                      startFolder);
    platform::restoreFolder(state.ownFolder);
}

}  // namespace

int copyRaceFile(std::string_view destination, std::string_view source, platform::FileMode mode) {
    platform::File input = platform::File::open(source, platform::OpenKind::ReadWrite, mode);
    if (!input) {
        return 1;
    }
    // The copy is a new file of its own (never a file of the car set opened under a temporary
    // name, nor one reached through a link) and replaces the destination once it is whole; a
    // read-only destination is replaced by a normal file.
    platform::NewFile output = platform::NewFile::create(destination, mode);
    if (!output || !copyContent(input, output.file())) {
        return 1;
    }
    return output.commit({.readOnly = false, .overReadOnly = true}) ? 0 : 1;
}

void refreshCarSet(screen::Graphics& gfx, korvant::Context& ctx) {
    if (!askForRefresh(gfx)) {
        return;
    }
    gfx.shutdown();
    copyRaceFiles(ctx.state);
    runRaceBatchFile(ctx.state);
    gfx.start();
    screen::drawMenuScreen(gfx, ctx.state);
    screen::showMessageBox(gfx, "Message !!!", 0, "Carset was patched with current race data",
                           "Please report if any car painjobs are incorrect",
                           "Press any key to continue");
}

}  // namespace simulator
