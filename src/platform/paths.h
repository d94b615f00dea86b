#pragma once
// Path texts in DOS form ("c:\indycar\cars\wvydh78\", "races\07\07qual.txt") and their host
// meaning. Both "\" and "/" separate components. Only this layer turns a path text into a
// host path: separators become "/", and a component that does not exist as spelled is matched
// without regard to case against the entries of its folder. A drive prefix ("c:") is dropped
// on POSIX, where drives have no meaning. Folder listings used for the case-insensitive match
// are kept for the run and follow every change of the folder (see folder_listings.h): by
// default through a change watch, or, while an OwnChangesOnly lives, from the program's own
// changes alone.
#include <string>
#include <string_view>

#include "base/path_texts.h"

namespace platform {

// The host path for a DOS path text, resolved component by component as described above.
// Components that match nothing keep the spelling given (so a file created anew takes it).
std::string hostPath(std::string_view dosPath);

// For a short run in which this program alone changes the folders it works in (m-forge):
// while it lives, folder listings are kept exact from the program's own creates, renames and
// deletes, without a change watch (whose set-up and tear-down cost more than such a run).
// Every listing kept before is dropped at its start, and every listing kept during it at its
// end, when the watch comes back.
class OwnChangesOnly {
public:
    OwnChangesOnly();
    ~OwnChangesOnly();
    OwnChangesOnly(const OwnChangesOnly&) = delete;
    OwnChangesOnly& operator=(const OwnChangesOnly&) = delete;
};

// The path texts of base/path_texts.h, under the platform's names.
using base::afterLastBackslash;
using base::isSeparator;
using base::joinPath;
using base::startsAtRootOrDrive;
using base::withExtension;

// A text for the player (a box, a message) with the paths in it in the host's own form: on
// POSIX every "\" becomes "/" (the program's texts hold no other backslash); on Windows the
// text as it is.
std::string withHostSeparators(std::string_view text);

}  // namespace platform
