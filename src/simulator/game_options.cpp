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

// Writes the block at the start of the file and closes it; the first failure, if any.
platform::FileStatus writeBlock(platform::File& file, const formats::OptionsBlock& block) {
    const bool written = file.seek(0) && file.write(block.data(), block.size());
    const bool closed = file.close();
    return written && closed
               ? platform::FileStatus{}
               : platform::FileStatus::failure(file.error() != 0 ? file.error() : EIO);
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
        // Only a file that is not there is the silent case: one that is there but cannot be
        // opened (denied, read-only) would have the race run without its options.
        saved.failed = !platform::meansMissing(file.error());
        saved.error = file.error();
        return saved;
    }
    file.read(saved.block.data(), saved.block.size());  // bytes the file lacks stay zero
    if (file.readFailed()) {
        // A block read in part would be "restored" over the good bytes: leave the file alone.
        saved.failed = true;
        saved.error = file.error();
        return saved;
    }
    saved.found = true;  // from here on the restore puts the block back
    formats::OptionsBlock block = saved.block;
    applyRaceOptions(block, race);
    const platform::FileStatus written = writeBlock(file, block);
    saved.failed = !written;
    saved.error = written.error();
    return saved;
}

platform::FileStatus restoreGameOptions(const SavedOptions& saved, std::string_view optionsPath) {
    if (!saved.found) {
        return {};
    }
    platform::File file = openOptions(optionsPath);
    if (!file) {
        // The simulator removed its options file: there is nothing to put the block into.
        return platform::meansMissing(file.error()) ? platform::FileStatus{}
                                                    : platform::FileStatus::failure(file.error());
    }
    return writeBlock(file, saved.block);
}

}  // namespace simulator
