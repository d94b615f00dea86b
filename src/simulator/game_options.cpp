#include "simulator/game_options.h"

#include <cstdint>
#include <cstring>

#include "formats/fields.h"
#include "platform/files.h"
#include "records/race_files.h"

namespace simulator {
namespace {

void putInt32(korvant::OptionsBlock& block, std::size_t offset, std::int32_t value) {
    formats::putLittleEndian(block.data() + offset, static_cast<std::uint32_t>(value), 4);
}

platform::File openOptions(std::string_view optionsPath) {
    return platform::File::open(optionsPath, platform::OpenKind::ReadWrite,
                                platform::FileMode::Binary);
}

// Writes the block at the start of the file and closes it; false when any step fails.
bool writeBlock(platform::File& file, const korvant::OptionsBlock& block) {
    const bool written = file.seek(0) && file.write(block.data(), block.size());
    return file.close() && written;
}

}  // namespace

void applyRaceOptions(korvant::OptionsBlock& block, const korvant::RaceEntry& race) {
    using namespace korvant;
    putInt32(block, optRealStrength, race.realStrength);
    std::memcpy(block.data() + optCarSetName, carSetName, optCarSetEnd - optCarSetName);
    block[optCarSetEnd] = 0;
    putInt32(block, optCarCount, race.carCount);
    putInt32(block, optZeroField, 0);
    putInt32(block, optRaceTypeA, race.raceTypeA);
    block[optDirection] = race.direction;
    putInt32(block, optRaceTypeB, race.raceTypeB);
}

SavedOptions patchGameOptions(std::string_view optionsPath, const korvant::RaceEntry& race) {
    SavedOptions saved;
    platform::File file = openOptions(optionsPath);
    if (!file) {
        return saved;
    }
    file.read(saved.block.data(), saved.block.size());  // bytes the file lacks stay zero
    if (file.readFailed()) {
        // A block read in part would be "restored" over the good bytes: leave the file alone.
        saved.failed = true;
        return saved;
    }
    saved.found = true;  // from here on the restore puts the block back
    korvant::OptionsBlock block = saved.block;
    applyRaceOptions(block, race);
    saved.failed = !writeBlock(file, block);
    return saved;
}

bool restoreGameOptions(const SavedOptions& saved, std::string_view optionsPath) {
    if (!saved.found) {
        return true;
    }
    platform::File file = openOptions(optionsPath);
    return !file || writeBlock(file, saved.block);
}

}  // namespace simulator
