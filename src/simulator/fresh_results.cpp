#include "simulator/fresh_results.h"

namespace simulator {

namespace {

std::optional<platform::FileStamp> stampIfFound(std::string_view path) {
    const platform::FileStampAnswer answer = platform::fileStamp(path);
    if (answer.kind != platform::FileStampAnswer::Kind::Found) {
        return std::nullopt;
    }
    return answer.stamp;
}

}  // namespace

bool writtenDuringSession(const std::optional<platform::FileStamp>& before,
                          const platform::FileStamp& after) {
    // The very file that was there, unchanged, is not the simulator's work of this session.
    return !before || *before != after;
}

void SessionResults::markStart(const std::vector<std::string>& paths) {
    before_.clear();
    for (const std::string& path : paths) {
        before_.emplace_back(path, stampIfFound(path));
    }
}

ResultFile SessionResults::check(std::string_view path) const {
    const std::optional<platform::FileStamp> now = stampIfFound(path);
    if (!now) {
        return ResultFile::Missing;
    }
    std::optional<platform::FileStamp> before;
    for (const auto& [notedPath, stamp] : before_) {
        if (notedPath == path) {
            before = stamp;
        }
    }
    return writtenDuringSession(before, *now) ? ResultFile::Fresh : ResultFile::Old;
}

}  // namespace simulator
