/*
 * Puts file times and the system clock on one scale, nanoseconds since 1970, so that a file's
 * stamp can be compared with the current time. A stamp is read through a single open handle, which
 * is closed before the answer is filled in.
 */
#include "platform/file_times.h"

#include <windows.h>

#include <ctime>

#include "platform/host/host.h"
#include "platform/host/windows/host_calls.h"
#include "platform/paths.h"

namespace platform {

namespace {

// FILETIME counts 100 ns steps since 1601-01-01; these are the steps up to 1970-01-01.
constexpr std::int64_t stepsBefore1970 = 116'444'736'000'000'000;

// One second after the start of 1970 is 10,000,000 steps past the constant, which gives
// 1,000,000,000 ns; earlier times come out negative.
std::int64_t nanosecondsFromSteps(std::int64_t steps) {
    return (steps - stepsBefore1970) * 100;
}

// The high half is widened before the shift, since a 32-bit value cannot be shifted by 32: high 1
// and low 5 give 4,294,967,301.
std::int64_t steps(const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
}

// Opened for its attributes only, shared with every other opener; a folder too.
HANDLE openForStamp(std::string_view path) {
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. Links are followed, so the
    // stamp is that of their target.
    return ::CreateFileW(windows::toWide(hostPath(path)).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

FileStampAnswer fileStamp(std::string_view path) {
    FileStampAnswer answer;
    const HANDLE file = openForStamp(path);
    if (file == INVALID_HANDLE_VALUE) {
        const unsigned long error = ::GetLastError();
        // Only these two errors prove that nothing is there; a refused access, for one, is
        // Unknown.
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        answer.kind = missing ? FileStampAnswer::Kind::Missing : FileStampAnswer::Kind::Unknown;
        return answer;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    // The change time comes only from the second call. Both ask the same handle, so they describe
    // one file even if its name is replaced meanwhile.
    const bool told = ::GetFileInformationByHandle(file, &info) &&
                      ::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic);
    ::CloseHandle(file);
    if (!told) {
        answer.kind = FileStampAnswer::Kind::Unknown;
        return answer;
    }
    answer.kind = FileStampAnswer::Kind::Found;
    answer.stamp.modifiedNs = nanosecondsFromSteps(steps(info.ftLastWriteTime));
    answer.stamp.changedNs = nanosecondsFromSteps(basic.ChangeTime.QuadPart);
    answer.stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    answer.stamp.device = info.dwVolumeSerialNumber;
    // The file index is unique only within its volume, so it identifies a file together with the
    // device.
    answer.stamp.inode =
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return answer;
}

std::int64_t hostTimeNs() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    return nanosecondsFromSteps(steps(now));
}

bool host::localTimeOf(std::int64_t seconds, std::tm& local) {
    const std::time_t moment = static_cast<std::time_t>(seconds);
    return ::localtime_s(&local, &moment) == 0;
}

}  // namespace platform
