#include "support/background_program.h"

#include <fcntl.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/process.h"

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>

#include <csignal>
#endif

namespace testing_support {

namespace {

#ifdef _WIN32

// Neither end is inherited as it is: the host layer hands the child its own copy of the read
// end, so that the child sees the end of input when the test closes the write end.
bool makePipe(int ends[2]) {
    return ::_pipe(ends, 65536, _O_BINARY | _O_NOINHERIT) == 0;
}

int openOutput(const std::filesystem::path& file) {
    return ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

int writeSome(int fd, std::string_view bytes) {
    return ::_write(fd, bytes.data(), static_cast<unsigned>(bytes.size()));
}

void killProcess(long id) {
    if (const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(id))) {
        ::TerminateProcess(process, 137);
        ::CloseHandle(process);
    }
}

#else

// A write to a program that has ended fails instead of ending the test with SIGPIPE.
bool makePipe(int ends[2]) {
    std::signal(SIGPIPE, SIG_IGN);
    return ::pipe2(ends, O_CLOEXEC) == 0;
}

int openOutput(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

int writeSome(int fd, std::string_view bytes) {
    return static_cast<int>(::write(fd, bytes.data(), bytes.size()));
}

void killProcess(long id) {
    ::kill(static_cast<pid_t>(id), SIGKILL);
}

#endif

void closeOnce(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

BackgroundProgram::BackgroundProgram(const std::string& program,
                                     const std::filesystem::path& output) {
    int ends[2];
    if (!makePipe(ends)) {
        throw std::runtime_error("no pipe for " + program);
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    output_ = openOutput(output);
    waiting_ = std::thread([this, program] {
        platform::host::ChildSetup setup;
        setup.standardInput = readEnd_;
        setup.standardOutput = output_;
        status_ = platform::host::runChild(program, {program}, setup);
    });
}

BackgroundProgram::~BackgroundProgram() {
    endInput();
    waitForEnd();
}

bool BackgroundProgram::send(std::string_view bytes) const {
    while (!bytes.empty()) {
        const int written = writeSome(writeEnd_, bytes);
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void BackgroundProgram::endInput() {
    closeOnce(writeEnd_);
}

int BackgroundProgram::waitForEnd() {
    if (!ended_) {
        waiting_.join();
        ended_ = true;
        closeOnce(readEnd_);
        closeOnce(output_);
    }
    return status_;
}

void BackgroundProgram::kill(const std::string& processId) {
    // Only a process's own id: 0 or less would name a whole group of processes on POSIX.
    char* end = nullptr;
    const long id = std::strtol(processId.c_str(), &end, 10);
    if (id > 0 && end != processId.c_str() && *end == '\0') {
        killProcess(id);
    } else {
        endInput();
    }
    waitForEnd();
}

}  // namespace testing_support
