#include "platform/file_status.h"

#include <cerrno>
#include <system_error>

namespace platform {

std::string systemReason(int error) {
    return std::generic_category().message(error);
}

bool meansMissing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

FileStatus FileStatus::failure(int error) {
    FileStatus status;
    status.error_ = error == 0 ? EIO : error;
    return status;
}

FileAnswer FileAnswer::fromError(int error) {
    if (meansMissing(error)) {
        return missing();
    }
    return FileAnswer(Found::Unknown, error == 0 ? EIO : error);
}

}  // namespace platform
