#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/folder_listings.h"
#include "platform/host/host.h"
#include "platform/paths.h"

namespace platform {

namespace {

// While a child runs, Ctrl-C and Ctrl-\ at the terminal are the child's: the waiting parent
// ignores them (as system() does) so that it can still put its files back afterwards.
class InterruptsIgnored {
public:
    InterruptsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &savedInt_);
        ::sigaction(SIGQUIT, &ignore, &savedQuit_);
    }
    ~InterruptsIgnored() { restore(); }
    InterruptsIgnored(const InterruptsIgnored&) = delete;
    InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

    // Async-signal-safe: also used in the child before exec.
    void restore() const {
        ::sigaction(SIGINT, &savedInt_, nullptr);
        ::sigaction(SIGQUIT, &savedQuit_, nullptr);
    }

private:
    struct sigaction savedInt_ {};
    struct sigaction savedQuit_ {};
};

int statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    if (WIFSIGNALED(waitStatus)) {
        return 128 + WTERMSIG(waitStatus);  // the shells' way of telling a killed child
    }
    return -1;
}

int waitFor(pid_t child) {
    int waitStatus = 0;
    pid_t done = 0;
    do {
        done = ::waitpid(child, &waitStatus, 0);
    } while (done < 0 && errno == EINTR);
    return done == child ? statusOf(waitStatus) : -1;
}

// True when the child reported through the pipe that exec failed; the pipe closes unwritten
// on a successful exec.
bool execFailed(int readEnd) {
    int childErrno = 0;
    ssize_t got = 0;
    do {
        got = ::read(readEnd, &childErrno, sizeof childErrno);
    } while (got < 0 && errno == EINTR);
    return got > 0;
}

}  // namespace

namespace host {

int runChild(const std::string& path, const std::vector<std::string>& arguments,
             const ChildSetup& setup) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (setup.environment != nullptr) {
        for (const std::string& entry : *setup.environment) {
            envp.push_back(const_cast<char*>(entry.c_str()));
        }
        envp.push_back(nullptr);
    }

    std::array<int, 2> report{};
    if (::pipe2(report.data(), O_CLOEXEC) != 0) {
        return -1;
    }
    std::fflush(nullptr);
    const InterruptsIgnored interrupts;
    const pid_t child = ::fork();
    if (child == 0) {
        interrupts.restore();
        ::close(report[0]);
        if (setup.standardOutput >= 0 && setup.standardOutput != STDOUT_FILENO) {
            ::dup2(setup.standardOutput, STDOUT_FILENO);
        }
        if (setup.standardInput >= 0 && setup.standardInput != STDIN_FILENO) {
            ::dup2(setup.standardInput, STDIN_FILENO);
        }
        // The child gets its standard input, output and error and nothing else of this
        // program's, even a descriptor opened without O_CLOEXEC (fopen's): each other one
        // closes at exec. (A kernel without close_range leaves those as they are.)
        ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
        if (!setup.workingFolder.empty() && ::chdir(setup.workingFolder.c_str()) != 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t ignored = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        if (setup.environment != nullptr) {
            ::execve(path.c_str(), argv.data(), envp.data());
        } else {
            ::execv(path.c_str(), argv.data());
        }
        const int error = errno;
        [[maybe_unused]] const ssize_t ignored = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        return -1;
    }
    const bool failed = execFailed(report[0]);
    ::close(report[0]);
    const int status = waitFor(child);
    noteOutsideChanges();  // the child may have changed any folder
    return failed ? -1 : status;
}

std::string besideOwnExecutable(const std::string& name) {
    std::array<char, 4096> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0) {
        return {};
    }
    std::string folder(self.data(), static_cast<std::size_t>(length));
    folder.resize(folder.rfind('/') + 1);
    return folder + name;
}

std::string programFileName(std::string_view name) {
    return std::string(name);
}

// No POSIX system sets COMSPEC: one that is set is the user's.
bool hostSetsComspec() {
    return false;
}

bool endedByInterrupt(int status) {
    return status == 128 + SIGINT;
}

bool isExecutableFile(const std::string& path) {
    return isRegularFile(path) && ::access(path.c_str(), X_OK) == 0;
}

std::string findOnPath(const std::string& name, const char* pathList) {
    if (pathList == nullptr) {
        pathList = std::getenv("PATH");
    }
    const std::string_view folders =
        pathList != nullptr ? pathList : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string_view::npos) {
            end = folders.size();
        }
        const std::string folder(folders.substr(start, end - start));
        if (!folder.empty()) {
            if (const auto found = findEntry(folder, name, isExecutableFile)) {
                return entryPath(folder, *found);
            }
        }
        start = end + 1;
    }
    return {};
}

}  // namespace host

}  // namespace platform
