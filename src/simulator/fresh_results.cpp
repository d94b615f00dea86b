#include "simulator/fresh_results.h"

#include <cerrno>

namespace simulator {

bool writtenDuringSession(const std::optional<platform::FileStamp>& before,
                          const platform::FileStamp& after) {
    // The very file that was there, unchanged, is not the simulator's work of this session.
    return !before || *before != after;
}

void SessionResults::markStart(const std::vector<std::string>& paths) {
    before_.clear();
    for (const std::string& path : paths) {
        before_.emplace_back(path, platform::fileStamp(path));
    }
}

ResultFile SessionResults::check(std::string_view path) const {
    const platform::FileStampAnswer now = platform::fileStamp(path);
    platform::FileStampAnswer before;  // missing unless noted
    for (const auto& [notedPath, stamp] : before_) {
        if (notedPath == path) {
            before = stamp;
        }
    }
    // A file that could not be examined, then or now, is neither taken for missing nor for
    // fresh: whether the simulator wrote it cannot be told.
    for (const platform::FileStampAnswer& answer : {now, before}) {
        if (answer.kind == platform::FileStampAnswer::Kind::Unknown) {
            error_ = answer.error != 0 ? answer.error : EIO;  // a host that gives no reason
            return ResultFile::Unknown;
        }
    }
    if (now.kind == platform::FileStampAnswer::Kind::Missing) {
        return ResultFile::Missing;
    }
    const std::optional<platform::FileStamp> noted =
        before.kind == platform::FileStampAnswer::Kind::Found
            ? std::optional<platform::FileStamp>(before.stamp)
            : std::nullopt;
    return writtenDuringSession(noted, now.stamp) ? ResultFile::Fresh : ResultFile::Old;
}

}  // namespace simulator
