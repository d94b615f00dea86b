#pragma once
// Which result files a simulator session wrote. A file counts for a session only when the
// simulator wrote it during that session: it is not the file that was there before the
// simulator started, and its modification time is at or after the session's start (less the
// file system's time step). A file left by an earlier session, or by last season, does not.
#include <cstdint>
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
                          const platform::FileStamp& after, std::int64_t sessionStartNs);

enum class ResultFile {
    Fresh,    // written by the simulator during this session
    Missing,  // not there (or it could not be examined)
    Old,      // there, but from before this session
};

// The result files of one session, as they were at its start.
class SessionResults {
public:
    // Notes the moment and every file's stamp; called just before the simulator starts.
    void markStart(const std::vector<std::string>& paths);
    // What the simulator left under one of the noted paths.
    ResultFile check(std::string_view path) const;

private:
    std::int64_t startNs_ = 0;
    std::vector<std::pair<std::string, std::optional<platform::FileStamp>>> before_;
};

}  // namespace simulator
