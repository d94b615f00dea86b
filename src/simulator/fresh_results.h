#pragma once
// Which result files a simulator session wrote. Each result file is noted just before the
// simulator starts (there or not; its identity, size and times): a file counts for the session
// when it was not there then, or has changed since. A file left untouched from an earlier
// session, or from last season, does not. The clock is not consulted: a file the simulator
// moved into place keeps an old time, and a game folder's clock may run behind or in another
// time zone.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_times.h"

namespace simulator {

// The rule itself: `before` is the file as it was when the session started (nothing when it
// was not there), `after` as it is now.
bool writtenDuringSession(const std::optional<platform::FileStamp>& before,
                          const platform::FileStamp& after);

enum class ResultFile {
    Fresh,    // written by the simulator during this session
    Missing,  // not there
    Old,      // there, but from before this session
    Unknown,  // it could not be examined, now or at the session's start
};

// The result files of one session, as they were at its start.
class SessionResults {
public:
    // Notes every file's stamp; called just before the simulator starts.
    void markStart(const std::vector<std::string>& paths);
    // What the simulator left under one of the noted paths.
    ResultFile check(std::string_view path) const;
    // The host's error code of the last check that gave Unknown.
    int error() const { return error_; }

private:
    std::vector<std::pair<std::string, platform::FileStampAnswer>> before_;
    mutable int error_ = 0;
};

}  // namespace simulator
