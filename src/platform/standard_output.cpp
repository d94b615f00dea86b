// The parts of console.h that go through the C library's streams: the same on every host.
#include "platform/console.h"

#include <cerrno>
#include <cstdio>

namespace platform {

FileStatus flushStandardOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return FileStatus::failure(errno);
    }
    return {};
}

void reportOnStandardError(const char* program, const char* what, const FileStatus& status) {
    std::fprintf(stderr, "%s: %s (%s)\n", program, what, status.reason().c_str());
}

}  // namespace platform
