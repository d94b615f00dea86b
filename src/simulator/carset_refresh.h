#pragma once
// Installing the race's car-set data: goNN.bat, mipNN.exe and drivers2.txt of the race folder
// copied into the car-set folder, then goNN.bat run there. Race folders come from other
// players: their files are read only as plain files of the season folder (no link, device or
// FIFO, nothing outside it) and only up to a size far above any real race file.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/confined_tree.h"
#include "platform/files.h"
#include "records/context.h"
#include "records/race_files.h"
#include "records/season.h"
#include "screen/graphics.h"
#include "store/transaction.h"

namespace simulator {

constexpr std::size_t copyBufferSize = 8192;

// The largest race file read: a batch file or a roster has a few kilobytes, a race program
// some hundred.
constexpr std::uint64_t raceTextSizeLimit = 1024 * 1024;
constexpr std::uint64_t raceProgramSizeLimit = 16 * 1024 * 1024;

// How a race file is copied.
struct RaceFileKind {
    platform::FileMode mode;
    std::uint64_t sizeLimit;
    // The roster: copied also when the race folder's file is read-only, and the copy is left
    // read-only.
    bool roster = false;
};

// What copyRaceFile did.
struct RaceFileCopy {
    enum class Outcome {
        Copied,
        Skipped,            // the source is missing or read-only: not copied, without a word
        SourceRefused,      // the source cannot or must not be read
        DestinationFailed,  // the change that holds the copy could not be made
    };
    Outcome outcome = Outcome::SourceRefused;
    std::string reason;           // why it failed, in words
    bool sourceReadOnly = false;  // of a source that was read
    // 0 when copied, 1 otherwise.
    int status() const { return outcome == Outcome::Copied ? 0 : 1; }
};

// A race file (a path of the season folder's tree) read whole as a plain file: a link, a
// non-file, a name that leads out of the tree, a file larger than the kind's limit and a
// failing read are refused, with the reason in words.
struct RaceFileRead {
    enum class Outcome { Read, Missing, Refused };
    Outcome outcome = Outcome::Refused;
    std::string bytes;      // what was read
    std::string reason;     // why it was refused
    bool readOnly = false;  // of a file that was read
};
RaceFileRead readRaceFile(const platform::ConfinedTree& season,
                          const platform::ConfinedTree::Path& source, const RaceFileKind& kind);

// Reads a race file (a path of the season folder's tree) as readRaceFile does and adds its copy
// into the car set to `change`: a whole new file that replaces the destination when the change
// is committed, so the destination is never missing and stays as it was when the change fails.
// A missing source and a read-only one (but the roster) are skipped; a refused one is not
// copied.
RaceFileCopy copyRaceFile(store::Transaction& change, std::string_view destination,
                          const platform::ConfinedTree& season,
                          const platform::ConfinedTree::Path& source, const RaceFileKind& kind);

// The question, the copies of the race's car-set files (one change of the game folder: all of
// them or none) and the batch file run. A file that cannot be read, or a change that cannot be
// made, is named in a box with the reason, and the player goes on without it or stops the
// refresh there.
void refreshCarSet(screen::Graphics& gfx, korvant::Context& ctx);

}  // namespace simulator
