#include "simulator/game_options.h"

#include <cstdint>
#include <cstring>

#include "platform/files.h"

namespace simulator {
namespace {

void putInt32(korvant::OptionsBlock& block, std::size_t offset, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        block[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

platform::File openOptions(std::string_view optionsPath) {
    return platform::File::open(optionsPath, platform::OpenKind::ReadWrite,
                                platform::FileMode::Binary);
}

void writeBlock(platform::File& file, const korvant::OptionsBlock& block) {
    if (file.seek(0)) {
        file.write(block.data(), block.size());
    }
}

}  // namespace

void applyRaceOptions(korvant::OptionsBlock& block, const korvant::RaceEntry& race) {
    static constexpr char carSet[] = "wvydh78";
    putInt32(block, optRealStrength, race.realStrength);
    std::memcpy(block.data() + optCarSetName, carSet, optCarSetEnd - optCarSetName);
    block[optCarSetEnd] = 0;
    putInt32(block, optCarCount, race.carCount);
    putInt32(block, optZeroField, 0);
    putInt32(block, optRaceTypeA, race.raceTypeA);
    block[optDirection] = race.direction;
    putInt32(block, optRaceTypeB, race.raceTypeB);
}

void patchGameOptions(korvant::Context& ctx, std::string_view optionsPath) {
    platform::File file = openOptions(optionsPath);
    ctx.optionsPatched = file.isOpen();
    if (!file) {
        return;
    }
    korvant::OptionsBlock block{};  // bytes the file does not have stay zero
    file.read(block.data(), block.size());
    ctx.savedOptionsBlock = block;
    applyRaceOptions(block, ctx.state.race);
    writeBlock(file, block);
}

void restoreGameOptions(korvant::Context& ctx, std::string_view optionsPath) {
    if (!ctx.optionsPatched) {
        return;
    }
    platform::File file = openOptions(optionsPath);
    if (file) {
        writeBlock(file, ctx.savedOptionsBlock);
    }
}

}  // namespace simulator
