#include "simulator/game_options.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/files.h"
#include "records/race_files.h"

namespace simulator {
namespace {

platform::File openOptions(std::string_view optionsPath) {
    return platform::File::open(optionsPath, platform::OpenKind::ReadWrite,
                                platform::FileMode::Binary);
}

// The whole file from an open one; false when a read failed.
bool readAll(platform::File& file, std::string& bytes) {
    char block[8192];
    for (std::size_t got = 0; (got = file.read(block, sizeof block)) > 0;) {
        bytes.append(block, got);
    }
    return !file.readFailed();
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

std::string withOptionsBlock(std::string bytes, const formats::OptionsBlock& block) {
    if (bytes.size() < block.size()) {
        bytes.resize(block.size(), '\0');
    }
    std::copy(block.begin(), block.end(), bytes.begin());
    return bytes;
}

SavedOptions patchGameOptions(store::Transaction& change, std::string_view optionsPath,
                              const korvant::RaceEntry& race) {
    SavedOptions saved;
    platform::File file = openOptions(optionsPath);
    if (!file) {
        // Only a file that is not there is the silent case: one that is there but cannot be
        // opened (denied, read-only) would have the race run without its options.
        saved.failed = !platform::meansMissing(file.error());
        saved.error = file.error();
        return saved;
    }
    std::string bytes;
    if (!readAll(file, bytes)) {
        // A block read in part would be "restored" over the good bytes: leave the file alone.
        saved.failed = true;
        saved.error = file.error();
        return saved;
    }
    std::copy_n(bytes.begin(), std::min(bytes.size(), saved.block.size()), saved.block.begin());
    saved.found = true;  // from here on the restore puts the block back
    formats::OptionsBlock block = saved.block;
    applyRaceOptions(block, race);
    change.write(optionsPath, withOptionsBlock(std::move(bytes), block),
                 platform::FileMode::Binary);
    return saved;
}

platform::FileStatus restoreGameOptions(store::Transaction& change, const SavedOptions& saved,
                                        std::string_view optionsPath) {
    if (!saved.found) {
        return {};
    }
    const platform::FileContents now = platform::wholeFile(optionsPath);
    if (now.no()) {
        return {};  // the simulator removed its options file: there is nothing to put back into
    }
    if (now.unknown()) {
        return platform::FileStatus::failure(now.error());
    }
    change.write(optionsPath, withOptionsBlock(now.bytes(), saved.block),
                 platform::FileMode::Binary);
    return {};
}

}  // namespace simulator
