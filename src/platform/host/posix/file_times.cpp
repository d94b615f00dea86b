/*
 * Reads a file's times, size and identity as a stamp, gives the current time on the same
 * nanosecond scale, and turns seconds into local time.
 */
#include "platform/file_times.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "platform/host/host.h"
#include "platform/paths.h"

namespace platform {

namespace {

constexpr std::int64_t nsPerSecond = 1'000'000'000;

std::int64_t nanoseconds(const timespec& time) {
    // 2 s and 5 ns give 2000000005; 64 bits hold such counts until the year 2262.
    return static_cast<std::int64_t>(time.tv_sec) * nsPerSecond + time.tv_nsec;
}

}  // namespace

FileStampAnswer fileStamp(std::string_view path) {
    FileStampAnswer answer;
    struct stat info {};
    if (::stat(hostPath(path).c_str(), &info) != 0) {
        // ENOTDIR means a file stands where the path needs a folder, so the name cannot exist:
        // that is an answer, given with error 0, and not a failure.
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        answer.kind = missing ? FileStampAnswer::Kind::Missing : FileStampAnswer::Kind::Unknown;
        answer.error = missing ? 0 : errno;
        return answer;
    }
    answer.kind = FileStampAnswer::Kind::Found;
    answer.stamp.modifiedNs = nanoseconds(info.st_mtim);
    answer.stamp.changedNs = nanoseconds(info.st_ctim);
    answer.stamp.size = static_cast<std::uint64_t>(info.st_size);
    answer.stamp.device = static_cast<std::uint64_t>(info.st_dev);
    answer.stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    return answer;
}

std::int64_t hostTimeNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

bool host::localTimeOf(std::int64_t seconds, std::tm& local) {
    const std::time_t moment = static_cast<std::time_t>(seconds);
    return ::localtime_r(&moment, &local) != nullptr;
}

}  // namespace platform
