/*
 * Replaces the simulator path in a season's state file and carries the race number over.
 * changeGamePath is a row of gates: take the lock, read the state file, decode it, check the new
 * path, and only then write. Each gate that fails prints its reason and returns 1 before the write
 * is reached. The lock object lives until the function returns, so reading and writing happen
 * under one hold.
 */
#include "season/game_path.h"

#include <cerrno>
#include <optional>

#include "formats/season_files.h"
#include "formats/simulator_setup.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "records/race_files.h"
#include "season/season_lock.h"
#include "season/state_file.h"

namespace korvant {
namespace {

constexpr const char* carSetArchive = "wvydh78.dat";

// What is wrong with a simulator path for a season, or nothing.
std::optional<std::string> pathProblem(const std::string& path) {
    // The checks of the text alone come first, so the disk is examined only for a path that fits
    // the limits. A path exactly at a limit passes.
    if (path.empty()) {
        return "no path was given";
    }
    if (path.size() > formats::storedPathLimit) {
        return "the path is longer than " + std::to_string(formats::storedPathLimit) +
               " characters";
    }
    if (formats::exeNameOf(path).size() > formats::exeNameLimit) {
        return "the file name of this path is longer than " +
               std::to_string(formats::exeNameLimit) + " characters";
    }
    // A folder under that name (EISDIR) is reported as a file that was not found. This test stands
    // before the one for unknown, which is left with the other failures and their reason.
    const platform::FileSize found = platform::fileSize(path);
    if (found.no() || found.error() == EISDIR) {
        return "the file " + platform::hostPath(path) + " was not found";
    }
    if (found.unknown()) {
        return "the file " + platform::hostPath(path) + " could not be examined (" +
               found.reason() + ")";
    }
    // The names are appended to this without a separator, so carSetSubfolder has to end in one.
    const std::string carSet = gameFolderOf(path) + carSetSubfolder;
    for (const char* name : {carSetArchive, formats::roster::fileName}) {
        const platform::FileAnswer there = platform::fileExists(carSet + name);
        // Anything but a clear yes refuses the path, and the first file that fails is the one
        // named.
        if (!there.yes()) {
            return "its folder holds no WVYDH78 car set (" + platform::hostPath(carSet + name) +
                   (there.no() ? " was not found)" : " could not be examined)");
        }
    }
    return std::nullopt;
}

}  // namespace

int changeGamePath(std::string path, std::ostream& out) {
    const platform::FileLock lock = takeSeasonLock();
    // Busy is tested before held() because only this case has a holder whose process id can be
    // told.
    if (lock.status() == platform::FileLock::Status::Busy) {
        out << "This season is open in another korvant (process id " << seasonLockHolder(lock)
            << "): nothing was changed.\n";
        return 1;
    }
    if (!lock.held()) {
        out << "The season lock file " << seasonLockFileName
            << " could not be taken: nothing was changed.\n";
        return 1;
    }
    // The name is relative: the caller must have made the season's folder current.
    const platform::FileContents state = platform::wholeFile(stateFileName);
    if (state.no()) {
        out << "This folder holds no season that has begun (no " << stateFileName
            << "): korvant asks for the simulator's path at the season's first start.\n";
        return 1;
    }
    if (!state.yes()) {
        out << stateFileName << " could not be read (" << state.reason()
            << "): nothing was changed.\n";
        return 1;
    }
    const formats::StateFileReading reading = formats::decodeStateFile(state.bytes());
    if (reading.status != formats::StateFileStatus::Ok || !reading.pathComplete) {
        out << stateFileName << " is damaged: nothing was changed.\n";
        return 1;
    }
    // Lowered before the check, so that the path examined is the same text that is stored.
    platform::lowerCaseInPlace(path);
    if (const std::optional<std::string> problem = pathProblem(path)) {
        out << "The simulator's path was not changed: " << *problem << ".\n";
        return 1;
    }
    if (const platform::FileStatus written = platform::writeWholeFile(
            stateFileName, formats::encodeStateFile(reading.raceNumber, path),
            platform::FileMode::Binary);
        !written) {
        out << stateFileName << " could not be written (" << written.reason()
            << "): nothing was changed.\n";
        return 1;
    }
    out << "The season now plays with " << platform::hostPath(path) << "; it goes on at race "
        << static_cast<int>(reading.raceNumber) << ".\n";
    return 0;
}

}  // namespace korvant
