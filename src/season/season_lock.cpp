#include "season/season_lock.h"

#include <cctype>

#include "screen/graphics.h"
#include "season/fatal_error.h"

namespace korvant {

namespace {

// The note as a process id: its leading digits, nothing else of what the file holds.
std::string leadingDigits(const std::string& note) {
    std::string digits;
    for (char c : note) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            break;
        }
        digits += c;
    }
    return digits;
}

}  // namespace

platform::FileLock takeSeasonLock() {
    platform::FileLock lock = platform::FileLock::tryLock(seasonLockFileName);
    if (lock.held()) {
        // The note is only shown to a refused korvant; the lock holds without it.
        (void)lock.writeNote(platform::processIdText() + "\n");
    }
    return lock;
}

std::string seasonLockHolder(const platform::FileLock& lock) {
    const std::string pid = leadingDigits(lock.readNote());
    return pid.empty() ? "unknown" : pid;
}

platform::FileLock lockSeasonOrEnd(screen::Graphics& gfx) {
    platform::FileLock lock = takeSeasonLock();
    if (lock.status() == platform::FileLock::Status::Busy) {
        failWithBox(gfx, "Error !!!", screen::red, "This season is open in another korvant !",
                    "Process id of that korvant: " + seasonLockHolder(lock),
                    "Finish or close that korvant, then run util again !", "Press any key to exit");
    }
    if (lock.status() == platform::FileLock::Status::Failed) {
        failWithBox(gfx, "Error !!!", screen::red,
                    "The season lock file could not be opened:", seasonLockFileName,
                    "Korvant must be able to write in its own folder !", "Press any key to exit");
    }
    return lock;
}

}  // namespace korvant
