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
                          const platform::FileStamp& after, std::int64_t sessionStartNs) {
    if (before && *before == after) {
        return false;  // the very file that was there: the simulator did not write it
    }
    return after.modifiedNs >= sessionStartNs - platform::fileTimeGranularityNs;
}

void SessionResults::markStart(const std::vector<std::string>& paths) {
    before_.clear();
    for (const std::string& path : paths) {
        before_.emplace_back(path, stampIfFound(path));
    }
    startNs_ = platform::hostTimeNs();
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
    return writtenDuringSession(before, *now, startNs_) ? ResultFile::Fresh : ResultFile::Old;
}

}  // namespace simulator
