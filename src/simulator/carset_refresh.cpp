#include "simulator/carset_refresh.h"

#include <optional>
#include <string>
#include <vector>

#include "dos/programs.h"
#include "formats/fields.h"
#include "formats/simulator_setup.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/program_exit.h"
#include "platform/text.h"
#include "records/race_files.h"
#include "screen/graphics.h"
#include "screen/panels.h"
#include "simulator/game_changes.h"
#include "simulator/session_paths.h"
#include "views/menu_screen.h"

namespace simulator {
namespace {

using Refusal = platform::ConfinedTree::PlainFile::Refusal;

std::string megabytes(std::uint64_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

std::string refusalReason(const platform::ConfinedTree::PlainFile& plain) {
    switch (plain.refusal) {
        case Refusal::Link:
            return "it is a link, and a race file must be a plain file";
        case Refusal::NotAFile:
            return "it is not a plain file (a folder, a device or a FIFO)";
        case Refusal::Outside:
            return "its folder leads out of the season folder";
        case Refusal::None:
        case Refusal::Missing:
        case Refusal::Unknown:
            break;
    }
    return platform::systemReason(plain.error);
}

RaceFileCopy refused(RaceFileCopy::Outcome outcome, std::string reason) {
    RaceFileCopy copy;
    copy.outcome = outcome;
    copy.reason = std::move(reason);
    return copy;
}

std::string tooLarge(std::uint64_t sizeLimit) {
    return "it is larger than " + megabytes(sizeLimit);
}

// Reads the whole open file into `bytes`, but never more than `sizeLimit` bytes: a file that
// grows while it is read is refused as a large one is. The reason when it fails, else empty.
std::string readUpTo(platform::File& file, std::uint64_t sizeLimit, std::string& bytes) {
    std::string block(copyBufferSize, '\0');
    for (std::size_t got = 0; (got = file.read(block.data(), block.size())) > 0;) {
        bytes.append(block, 0, got);
        if (bytes.size() > sizeLimit) {
            return tooLarge(sizeLimit);
        }
    }
    return file.readFailed() ? file.reason() : std::string();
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

// A step of the refresh that failed: the box names the file and the reason; true when the
// player goes on without it.
bool goOnAfterFailure(screen::Graphics& gfx, std::string_view what, std::string_view path,
                      std::string_view reason) {
    const int key = screen::showMessageBox(
        gfx, "Warning !!", screen::red, what, path, "Reason: " + std::string(reason),
        "Press 'y' to go on without it, any other key to stop the patch");
    return key == 'y' || key == 'Y';
}

// One race file of the refresh.
struct RaceFile {
    std::string name;
    RaceFileKind kind;
};

std::vector<RaceFile> raceFiles(const korvant::SeasonState& state) {
    return {
        {"go" + state.raceTag + ".bat", {platform::FileMode::Text, raceTextSizeLimit}},
        {"mip" + state.raceTag + ".exe", {platform::FileMode::Binary, raceProgramSizeLimit}},
        {formats::roster::fileName, {platform::FileMode::Text, raceTextSizeLimit, true}},
    };
}

// The refresh's copies, before the batch file runs.
class CarSetCopies {
public:
    CarSetCopies(screen::Graphics& gfx, const korvant::SeasonState& state)
        : gfx_(gfx),
          state_(state),
          season_(platform::ConfinedTree::open(platform::hostPath(state.ownFolder))) {}

    // Copies every race file, as one change; false when the player stopped at a failure.
    bool run() {
        simulator::GameChange change(state_, "car-set refresh of race " + state_.raceTag);
        for (const RaceFile& file : raceFiles(state_)) {
            if (!stage(change, file)) {
                return false;
            }
        }
        if (staged_ > 0) {
            if (const store::CommitResult done = change.commit(); !done.ok()) {
                rosterCopied_ = false;
                if (!failure("The carset could not be written; no race file was copied:",
                             done.failedPath, done.status.reason())) {
                    return false;
                }
            }
        }
        return keepRostersReadOnly();
    }
    bool anyFailed() const { return anyFailed_; }

private:
    platform::ConfinedTree::Path sourcePath(const std::string& name) const {
        return season_->spelled({"races", state_.raceTag, name});
    }
    std::string sourceText(const std::string& name) const {
        return korvant::raceFolderPath(state_, state_.raceNumber) + name;
    }
    std::string rosterName() const { return formats::roster::fileName; }
    bool failure(std::string_view what, std::string_view path, std::string_view reason) {
        anyFailed_ = true;
        return goOnAfterFailure(gfx_, what, path, reason);
    }

    // Reads one race file and adds its copy to the change; false when the player stopped.
    bool stage(GameChange& change, const RaceFile& file) {
        using Outcome = RaceFileCopy::Outcome;
        const std::string destination = state_.carSetFolder + file.name;
        const RaceFileCopy copied =
            season_ ? copyRaceFile(change.transaction(), destination, *season_,
                                   sourcePath(file.name), file.kind)
                    : refused(Outcome::SourceRefused, "the season folder cannot be opened");
        switch (copied.outcome) {
            case Outcome::Copied:
                ++staged_;
                if (file.kind.roster) {
                    rosterCopied_ = true;
                    rosterSourceReadOnly_ = copied.sourceReadOnly;
                }
                return true;
            case Outcome::Skipped:
                return true;
            case Outcome::SourceRefused:
            case Outcome::DestinationFailed:
                return failure("This race file could not be copied into the carset:",
                               sourceText(file.name), copied.reason);
        }
        return false;
    }

    // Both rosters end read-only: the race folder's is made so through the tree, so that no
    // link can make another file read-only; the car set's also when the race brought none.
    bool keepRostersReadOnly() {
        if (!rosterCopied_) {
            return keepRosterReadOnly(state_.carSetFolder + rosterName());
        }
        if (!rosterSourceReadOnly_ && !season_->setPlainReadOnly(sourcePath(rosterName()), true)) {
            return failure("This race file could not be made read-only:", sourceText(rosterName()),
                           "the file system refused it");
        }
        return true;
    }

    // The car set's roster is left read-only also when the race brought none.
    bool keepRosterReadOnly(const std::string& roster) {
        const platform::FileAttributes attributes = platform::attributesOf(roster);
        if (attributes.no() ||
            (attributes.yes() && (attributes.bits() & platform::attrReadOnly) != 0)) {
            return true;
        }
        const platform::FileStatus status =
            attributes.yes()
                ? platform::setAttributes(roster, attributes.bits() | platform::attrReadOnly)
                : platform::FileStatus::failure(attributes.error());
        return status ||
               failure("The carset's roster could not be made read-only:", roster, status.reason());
    }

    screen::Graphics& gfx_;
    const korvant::SeasonState& state_;
    std::optional<platform::ConfinedTree> season_;
    bool anyFailed_ = false;
    int staged_ = 0;
    bool rosterCopied_ = false;
    bool rosterSourceReadOnly_ = false;
};

// The batch runs in a DOS drive C: that is the game folder (the car-set folder's place below
// it, "cars\wvydh78\", taken off), starting in C:\CARS\WVYDH78. False when the car-set folder
// could not be made current: the batch is then not run.
bool runRaceBatchFile(const korvant::SeasonState& state) {
    const std::string gameFolder = gameFolderOf(state.carSetFolder);
    const bool below = gameFolder.size() < state.carSetFolder.size();
    const std::string startFolder =
        below ? "\\" + withoutTrailingSeparator(korvant::carSetSubfolder) : std::string("\\");
    if (!platform::restoreFolder(withoutTrailingSeparator(state.carSetFolder))) {
        return false;
    }
    dos::runBatchFile("go" + state.raceTag + ".bat",
                      platform::hostPath(gameFolder.empty() ? std::string(".") : gameFolder),
                      startFolder);
    return true;
}

// Back in the season folder after the batch file; when that cannot be, the program ends
// before anything is read or written in the wrong folder.
void returnToSeasonFolder(screen::Graphics& gfx, const korvant::SeasonState& state) {
    if (platform::restoreFolder(state.ownFolder)) {
        return;
    }
    screen::showMessageBox(gfx, "Error !!!", screen::red,
                           "The season folder could not be made current again:", state.ownFolder,
                           "Nothing more is written; start korvant again to go on",
                           "Press any key to end the program");
    throw platform::ProgramExit(1);
}

}  // namespace

RaceFileRead readRaceFile(const platform::ConfinedTree& season,
                          const platform::ConfinedTree::Path& source, const RaceFileKind& kind) {
    RaceFileRead read;
    platform::ConfinedTree::PlainFile plain = season.openPlainFile(source, kind.mode);
    if (plain.refusal == Refusal::Missing) {
        read.outcome = RaceFileRead::Outcome::Missing;
        return read;
    }
    if (plain.refusal != Refusal::None) {
        read.reason = refusalReason(plain);
        return read;
    }
    if (plain.size > kind.sizeLimit) {
        read.reason = tooLarge(kind.sizeLimit);
        return read;
    }
    if (std::string reason = readUpTo(plain.file, kind.sizeLimit, read.bytes); !reason.empty()) {
        read.bytes.clear();
        read.reason = std::move(reason);
        return read;
    }
    read.outcome = RaceFileRead::Outcome::Read;
    read.readOnly = plain.readOnly;
    return read;
}

RaceFileCopy copyRaceFile(store::Transaction& change, std::string_view destination,
                          const platform::ConfinedTree& season,
                          const platform::ConfinedTree::Path& source, const RaceFileKind& kind) {
    using Outcome = RaceFileCopy::Outcome;
    const RaceFileRead read = readRaceFile(season, source, kind);
    if (read.outcome == RaceFileRead::Outcome::Missing ||
        (read.outcome == RaceFileRead::Outcome::Read && read.readOnly && !kind.roster)) {
        return refused(Outcome::Skipped, "");
    }
    if (read.outcome == RaceFileRead::Outcome::Refused) {
        return refused(Outcome::SourceRefused, read.reason);
    }
    // A read-only destination is replaced; the roster's copy is read-only itself.
    change.write(destination, read.bytes, kind.mode,
                 {.readOnly = kind.roster, .overReadOnly = true});
    RaceFileCopy copy;
    copy.outcome = Outcome::Copied;
    copy.sourceReadOnly = read.readOnly;
    return copy;
}

void refreshCarSet(screen::Graphics& gfx, korvant::Context& ctx) {
    if (!askForRefresh(gfx)) {
        return;
    }
    CarSetCopies copies(gfx, ctx.state);
    if (!copies.run()) {
        return;  // stopped at a failure: the batch file is not run
    }
    gfx.shutdown();
    const bool ran = runRaceBatchFile(ctx.state);
    gfx.start();
    screen::drawMenuScreen(gfx, ctx.state);
    returnToSeasonFolder(gfx, ctx.state);
    if (!ran) {
        screen::showMessageBox(gfx, "Warning !!", screen::red,
                               "The race's batch file was not run: this folder cannot be opened:",
                               withoutTrailingSeparator(ctx.state.carSetFolder),
                               "The carset was not patched", "Press any key to continue");
        return;
    }
    screen::showMessageBox(
        gfx, "Message !!!", 0,
        copies.anyFailed() ? "Carset was patched without the race files named before"
                           : "Carset was patched with current race data",
        "Please report if any car painjobs are incorrect", "Press any key to continue");
}

}  // namespace simulator
