#include "support/environment.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

EnvironmentVariable::EnvironmentVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
        previous_ = old;
    }
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

EnvironmentVariable::~EnvironmentVariable() {
    if (previous_) {
        ::setenv(name_, previous_->c_str(), 1);
    } else {
        ::unsetenv(name_);
    }
}

StreamRedirect::StreamRedirect(int fd, const std::filesystem::path& file) : fd_(fd) {
    std::fflush(nullptr);
    const int flags = fd == STDIN_FILENO ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC);
    const int opened = ::open(file.c_str(), flags, 0644);
    if (opened < 0) {
        return;
    }
    saved_ = ::dup(fd);
    ::dup2(opened, fd);
    ::close(opened);
}

StreamRedirect::~StreamRedirect() {
    if (saved_ < 0) {
        return;
    }
    std::fflush(nullptr);
    ::dup2(saved_, fd_);
    ::close(saved_);
}

}  // namespace testing_support
