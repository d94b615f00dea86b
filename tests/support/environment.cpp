/*
 * Changes the environment or a standard stream of this process for as long as an object lives: the
 * constructor saves the present state and puts the new one in place, the destructor restores it.
 * Both changes are process-wide, so nested objects must end in reverse order for the first state
 * to come back.
 */
#include "support/environment.h"

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace testing_support {

namespace {

using HostText = std::filesystem::path::string_type;

#ifdef _WIN32

HostText hostText(const char* utf8) {
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(utf8)))
        .native();
}

const wchar_t* currentValue(const HostText& name) {
    return ::_wgetenv(name.c_str());
}

// "NAME=value", or "NAME=" to remove it; the C library changes the host's environment too.
void setValue(const HostText& name, const HostText* value) {
    // An empty value builds the same text as a null one, so on Windows setting a variable to an
    // empty string removes it.
    const HostText entry = name + L"=" + (value != nullptr ? *value : HostText());
    ::_wputenv(entry.c_str());
}

int openHostFile(const std::filesystem::path& file, int flags) {
    return ::_wopen(file.c_str(), flags | _O_BINARY, _S_IREAD | _S_IWRITE);
}

#else

HostText hostText(const char* utf8) {
    return utf8;
}

const char* currentValue(const HostText& name) {
    return std::getenv(name.c_str());
}

void setValue(const HostText& name, const HostText* value) {
    if (value != nullptr) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

int openHostFile(const std::filesystem::path& file, int flags) {
    return ::open(file.c_str(), flags, 0644);
}

#endif

}  // namespace

EnvironmentVariable::EnvironmentVariable(const char* name, const char* value)
    : name_(hostText(name)) {
    if (value != nullptr) {
        const HostText text = hostText(value);
        change(&text);
    } else {
        change(nullptr);
    }
}

EnvironmentVariable::EnvironmentVariable(const char* name, const std::filesystem::path& value)
    : name_(hostText(name)) {
    change(&value.native());
}

void EnvironmentVariable::change(const HostText* value) {
    // Copied before the change, which may invalidate the C library's pointer. A variable that was
    // not set leaves previous_ empty, and the destructor then clears it.
    if (const auto* old = currentValue(name_)) {
        previous_ = old;
    }
    setValue(name_, value);
}

EnvironmentVariable::~EnvironmentVariable() {
    setValue(name_, previous_ ? &*previous_ : nullptr);
}

StreamRedirect::StreamRedirect(int fd, const std::filesystem::path& file) : fd_(fd) {
    // Text still buffered belongs to the old destination, so it goes out before the descriptor
    // changes.
    std::fflush(nullptr);
    const int flags = fd == 0 ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC);
    const int opened = openHostFile(file, flags);
    // saved_ stays -1, which tells the destructor that nothing was redirected.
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
    // What was printed meanwhile must reach the file before the descriptor leads back.
    std::fflush(nullptr);
    ::dup2(saved_, fd_);
    ::close(saved_);
}

}  // namespace testing_support
