#include "simulator/game_options.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <vector>

#include "sim_fixture.h"
#include "store/transaction.h"
#include "support/fault_sweep.h"

using testing_support::readFile;
using testing_support::writeFile;

namespace simulator_test {
namespace {

korvant::RaceEntry sampleRace() {
    korvant::RaceEntry race;
    race.carCount = 28;
    race.aiStrength = 77;
    race.realStrength = -3;  // a negative number shows the sign bytes
    race.raceTypeA = 150;
    race.raceTypeB = 0x01020304;
    race.direction = 32;
    return race;
}

formats::OptionsBlock filledBlock() {
    formats::OptionsBlock block;
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(0xA0 + i % 16);
    }
    return block;
}

// The bytes sampleRace puts into the block: each value little-endian at its offset, the car
// set's name with its 0 byte, a zero field and the one-byte direction.
struct Field {
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};
const std::vector<Field>& sampleRaceFields() {
    static const std::vector<Field> fields = {
        {64, {0xFD, 0xFF, 0xFF, 0xFF}},
        {76, {'w', 'v', 'y', 'd', 'h', '7', '8', 0}},
        {85, {28, 0, 0, 0}},
        {137, {0, 0, 0, 0}},
        {145, {150, 0, 0, 0}},
        {152, {32}},
        {153, {0x04, 0x03, 0x02, 0x01}},
    };
    return fields;
}

// The first 157 bytes of a file (zeros past its end) with sampleRace's fields laid over them.
std::string patchedBlockOf(const std::string& bytes) {
    std::string block = bytes.substr(0, 157);
    block.resize(157, '\0');
    for (const Field& field : sampleRaceFields()) {
        for (std::size_t i = 0; i < field.bytes.size(); ++i) {
            block[field.offset + i] = static_cast<char>(field.bytes[i]);
        }
    }
    return block;
}

TEST(ApplyRaceOptions, WritesEachFieldLittleEndianAndNothingElse) {
    const formats::OptionsBlock before = filledBlock();
    formats::OptionsBlock block = before;
    simulator::applyRaceOptions(block, sampleRace());

    std::vector<bool> written(block.size(), false);
    for (const Field& field : sampleRaceFields()) {
        for (std::size_t i = 0; i < field.bytes.size(); ++i) {
            EXPECT_EQ(block[field.offset + i], field.bytes[i]) << "offset " << field.offset + i;
            written[field.offset + i] = true;
        }
    }
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (!written[i]) {
            EXPECT_EQ(block[i], before[i]) << "offset " << i;
        }
    }
}

TEST(ApplyRaceOptions, DirectionIsTheCompassValue) {
    for (std::uint8_t direction : {0, 32, 128, 224}) {
        formats::OptionsBlock block{};
        korvant::RaceEntry race;
        race.direction = direction;
        simulator::applyRaceOptions(block, race);
        EXPECT_EQ(block[152], direction);
    }
}

class OptionsFile : public ::testing::Test {
protected:
    std::string path() const { return (temp / "gameopts.cfg").string(); }
    // The patch as one change of the folder; `committed` tells whether it was made.
    simulator::SavedOptions patch(bool* committed = nullptr) {
        store::Transaction change(temp.path().string(), "patch");
        const simulator::SavedOptions saved = simulator::patchGameOptions(change, path(), race);
        const bool done = change.commit().ok();
        if (committed != nullptr) {
            *committed = done;
        }
        return saved;
    }
    // The restore as one change of the folder: true when the file could be read and the
    // change was made.
    bool restore(const simulator::SavedOptions& saved) {
        store::Transaction change(temp.path().string(), "restore");
        return simulator::restoreGameOptions(change, saved, path()).ok() && change.commit().ok();
    }

    testing_support::TempFolder temp;
    korvant::RaceEntry race = sampleRace();
};

TEST_F(OptionsFile, PatchAndRestoreKeepTheTailAndUndoTheSimulatorsChanges) {
    const std::string before = optionsPattern(400);
    writeFile(temp / "gameopts.cfg", before);

    const simulator::SavedOptions saved = patch();
    EXPECT_TRUE(saved.found);
    const std::string patched = readFile(temp / "gameopts.cfg");
    EXPECT_EQ(patched.substr(0, 157), patchedBlockOf(before));
    EXPECT_EQ(patched.substr(157), before.substr(157));
    EXPECT_EQ(std::string(saved.block.begin(), saved.block.end()), before.substr(0, 157));

    // The simulator rewrites the whole file while it runs.
    const std::string changed(400, '\x55');
    writeFile(temp / "gameopts.cfg", changed);
    restore(saved);
    const std::string after = readFile(temp / "gameopts.cfg");
    EXPECT_EQ(after.substr(0, 157), before.substr(0, 157));
    EXPECT_EQ(after.substr(157), changed.substr(157));
}

TEST_F(OptionsFile, ShortFileGetsAWholeBlockFilledWithZeros) {
    const std::string before = optionsPattern(50);
    writeFile(temp / "gameopts.cfg", before);

    const simulator::SavedOptions saved = patch();
    EXPECT_EQ(readFile(temp / "gameopts.cfg"), patchedBlockOf(before));

    restore(saved);
    EXPECT_EQ(readFile(temp / "gameopts.cfg"), before + std::string(107, '\0'));
}

TEST_F(OptionsFile, MissingFileIsNeitherCreatedNorWrittenByTheRestore) {
    const simulator::SavedOptions saved = patch();
    EXPECT_FALSE(saved.found);
    EXPECT_FALSE(std::filesystem::exists(temp / "gameopts.cfg"));

    // The simulator creates the file meanwhile: the restore still writes nothing.
    writeFile(temp / "gameopts.cfg", "created by the simulator");
    restore(saved);
    EXPECT_EQ(readFile(temp / "gameopts.cfg"), "created by the simulator");
}

TEST_F(OptionsFile, ReadOnlyFileIsLeftAlone) {
    const std::string before = optionsPattern(200);
    writeFile(temp / "gameopts.cfg", before);
    testing_support::makeReadOnly(temp / "gameopts.cfg");
    const simulator::SavedOptions saved = patch();
    restore(saved);
    EXPECT_FALSE(saved.found);
    EXPECT_EQ(readFile(temp / "gameopts.cfg"), before);
    // Not the silent case of a missing file: the session reports it.
    EXPECT_TRUE(saved.failed);
    EXPECT_EQ(saved.error, EACCES);
}

// A failure at any step of the patch or of the restore leaves the file old or new, never a
// half block, and is reported in the result (an open that fails for another reason than a
// missing file is no missing file). A block that could not be read is never put back.
class OptionsFaults : public OptionsFile {
protected:
    // Runs `operation` (true when it reports success) from the file `start` with a failure
    // at each of its steps; `done` is the file after a run without failure.
    void sweep(const std::string& start, const std::string& done,
               const std::function<bool()>& operation) {
        const auto runFresh = [&] {
            writeFile(temp / "gameopts.cfg", start);
            EXPECT_TRUE(operation());
        };
        runFresh();
        ASSERT_EQ(readFile(temp / "gameopts.cfg"), done);
        const auto steps = testing_support::faultSteps(runFresh);
        ASSERT_FALSE(steps.empty());
        RecordProperty("faults_injected", static_cast<int>(steps.size()));
        for (const testing_support::FaultStep& step : steps) {
            SCOPED_TRACE(testing_support::describe(step));
            // The next start finishes what an earlier failure left unfinished.
            (void)store::recover(temp.path().string());
            writeFile(temp / "gameopts.cfg", start);
            bool succeeded = true;
            ASSERT_TRUE(testing_support::runWithFault(step, [&] { succeeded = operation(); }));
            const std::string now = readFile(temp / "gameopts.cfg");
            EXPECT_TRUE(now == start || now == done) << "half a block written";
            if (now == start) {
                EXPECT_FALSE(succeeded);
            }
            if (step.kind == platform::FileCall::Write) {
                EXPECT_FALSE(succeeded);
            }
        }
    }
};

TEST_F(OptionsFaults, PatchFailingAtAnyStep) {
    const std::string before = optionsPattern(400);
    sweep(before, patchedBlockOf(before) + before.substr(157), [&] {
        bool committed = false;
        const simulator::SavedOptions saved = patch(&committed);
        if (!saved.found) {
            // Nothing was read, so nothing may be put back.
            EXPECT_TRUE(restore(saved));
        }
        return !saved.failed && committed;
    });
}

TEST_F(OptionsFaults, RestoreFailingAtAnyStep) {
    const std::string before = optionsPattern(400);
    const std::string changed(400, '\x55');
    simulator::SavedOptions saved;
    std::copy_n(before.begin(), saved.block.size(), saved.block.begin());
    saved.found = true;
    sweep(changed, before.substr(0, 157) + changed.substr(157), [&] { return restore(saved); });
}

TEST_F(OptionsFaults, ABlockThatCouldNotBeReadIsNotPutBack) {
    const std::string before = optionsPattern(400);
    writeFile(temp / "gameopts.cfg", before);
    simulator::SavedOptions saved;
    {
        const platform::FaultInjection fault(platform::FileCall::Read, 1);
        saved = patch();
        EXPECT_TRUE(fault.fired());
    }
    EXPECT_TRUE(saved.failed);
    EXPECT_FALSE(saved.found);
    EXPECT_TRUE(restore(saved));
    EXPECT_EQ(readFile(temp / "gameopts.cfg"), before);
}

}  // namespace
}  // namespace simulator_test
