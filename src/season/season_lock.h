#pragma once
// One korvant per season folder: korvant holds an advisory lock on korvant.lck beside
// korvant.ini from start to end, and a second korvant (or an undo) on the same folder is
// refused while it does. The kernel lets the lock go when its holder ends, so a korvant that
// was killed never blocks the next one.
#include <string>

#include "platform/file_lock.h"
#include "records/context.h"
#include "records/race_files.h"
#include "screen/graphics.h"

namespace korvant {

// Takes the lock of the season in the current folder without waiting; the holder's process
// id is written into the lock file.
platform::FileLock takeSeasonLock();

// The process id a busy lock's holder left in the lock file, or "unknown".
std::string seasonLockHolder(const platform::FileLock& lock);

// korvant's start: the lock, or a box saying why it cannot be had and the end with status 1,
// nothing in the season folder touched.
platform::FileLock lockSeasonOrEnd(screen::Graphics& gfx);

}  // namespace korvant
