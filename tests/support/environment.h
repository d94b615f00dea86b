#pragma once
// Test helpers for the process environment: a variable set or cleared for one test, and the
// standard streams of the process taken into files while a test runs a command.
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

// Sets (or, given nullptr, clears) an environment variable and puts it back afterwards. The
// value is UTF-8, or a path in the host's own form; on Windows both the C library's copy and
// the host's environment change, so getenv and the host calls see the same.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value);
    EnvironmentVariable(const char* name, const std::filesystem::path& value);
    ~EnvironmentVariable();
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    using HostText = std::filesystem::path::string_type;
    void change(const HostText* value);

    HostText name_;
    std::optional<HostText> previous_;
};

// While it lives, descriptor `fd` (0, 1 or 2) is the given file: read from it for standard
// input, written to it (emptied first) for the outputs, byte for byte. Put back when it ends.
class StreamRedirect {
public:
    StreamRedirect(int fd, const std::filesystem::path& file);
    ~StreamRedirect();
    StreamRedirect(const StreamRedirect&) = delete;
    StreamRedirect& operator=(const StreamRedirect&) = delete;

private:
    int fd_;
    int saved_ = -1;
};

}  // namespace testing_support
