#include "platform/file_status.h"

#include <cerrno>
#include <system_error>

#include "platform/host_kind.h"

namespace platform {

std::string systemReason(int error) {
    // On Windows EBUSY stands for a sharing or lock violation: a file that another program
    // (an editor, a virus scanner, a second game) holds open.
    if (windowsHost && error == EBUSY) {
        return "It is used by another program";
    }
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
