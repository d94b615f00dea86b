#include "simulator/game_options.h"

#include <cerrno>

#include "platform/files.h"
#include "records/race_files.h"

namespace simulator {
namespace {

platform::File openOptions(std::string_view optionsPath) {
    return platform::File::open(optionsPath, platform::OpenKind::ReadWrite,
                                platform::FileMode::Binary);
}

// An open that failed because the file is missing or read-only: the options are then left
// alone without a word, as when there is no options file at all.
bool isSilentOpenFailure(int error) {
    return platform::meansMissing(error) || error == EACCES;
}

// Writes the block at the start of the file and closes it; false when any step fails.
bool writeBlock(platform::File& file, const formats::OptionsBlock& block) {
    const bool written = file.seek(0) && file.write(block.data(), block.size());
    return file.close() && written;
}

}  // namespace

void applyRaceOptions(formats::OptionsBlock& block, const korvant::RaceEntry& race) {
    formats::RaceOptions options;
    options.carSetName = korvant::carSetName;
    options.realStrength = race.realStrength;
    options.carCount = race.carCount;
    options.raceTypeA = race.raceTypeA;
    options.raceTypeB = race.raceTypeB;
    options.direction = race.direction;
    formats::putRaceOptions(block, options);
}

SavedOptions patchGameOptions(std::string_view optionsPath, const korvant::RaceEntry& race) {
    SavedOptions saved;
    platform::File file = openOptions(optionsPath);
    if (!file) {
        // Only a file that is not there (or read-only) is the silent case; one that could not
        // be opened for another reason is a failure.
        saved.failed = !isSilentOpenFailure(file.error());
        return saved;
    }
    file.read(saved.block.data(), saved.block.size());  // bytes the file lacks stay zero
    if (file.readFailed()) {
        // A block read in part would be "restored" over the good bytes: leave the file alone.
        saved.failed = true;
        return saved;
    }
    saved.found = true;  // from here on the restore puts the block back
    formats::OptionsBlock block = saved.block;
    applyRaceOptions(block, race);
    saved.failed = !writeBlock(file, block);
    return saved;
}

bool restoreGameOptions(const SavedOptions& saved, std::string_view optionsPath) {
    if (!saved.found) {
        return true;
    }
    platform::File file = openOptions(optionsPath);
    if (!file) {
        return isSilentOpenFailure(file.error());
    }
    return writeBlock(file, saved.block);
}

}  // namespace simulator
