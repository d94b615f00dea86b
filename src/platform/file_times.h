#pragma once
// When files were written: a file's stamp (modification and change times, size and identity),
// the host's time on the same clock as those times, and calendar dates of the local time zone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What tells one version of a file from another without reading it.
struct FileStamp {
    std::int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch
    std::int64_t changedNs = 0;   // status change time, nanoseconds since the epoch
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

// The answer to "when was this file written": the stamp, no such file, or a file that exists
// but could not be examined (any error but a missing name).
struct FileStampAnswer {
    enum class Kind { Found, Missing, Unknown };
    Kind kind = Kind::Missing;
    FileStamp stamp;
    int error = 0;  // for Unknown: the host's error code (errno style) where the host gives it
};
FileStampAnswer fileStamp(std::string_view path);

// The host's time now, in nanoseconds since the epoch, on the clock that file times use.
std::int64_t hostTimeNs();

// The coarsest step in which a file system a game folder may live on records modification
// times (FAT keeps them in steps of two seconds): a file written just after a moment may carry
// a time up to this much before it.
constexpr std::int64_t fileTimeGranularityNs = 2'000'000'000;

// The date of a moment (seconds since the epoch) in the local time zone, as YYYY-MM-DD.
std::string localDate(std::int64_t seconds);

}  // namespace platform
