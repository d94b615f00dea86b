#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/files.h"
#include "platform/host_names.h"
#include "platform/paths.h"

namespace platform {

namespace {

constexpr const char* shellPath = "/bin/sh";

bool hasSeparator(std::string_view name) {
    for (const char c : name) {
        if (isSeparator(c)) {
            return true;
        }
    }
    return false;
}

// A regular file of the current folder, its name matched without regard to case. Names that
// would lead elsewhere are refused.
std::optional<std::string> findInCurrentFolder(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || hasSeparator(name)) {
        return std::nullopt;
    }
    return host::findEntry("", name, host::isRegularFile);
}

std::optional<std::string> findProgram(std::string_view name) {
    for (const char* suffix : {"", ".com", ".exe"}) {
        if (auto found = findInCurrentFolder(std::string(name) + suffix)) {
            return found;
        }
    }
    return std::nullopt;
}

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

// Runs `path` with `arguments` (argv[0] included) and standard input and output inherited,
// waits for it and returns its exit status; -1 when it cannot be started. A child whose exec
// fails ends with status 127 after telling the parent, which then returns -1.
int runChild(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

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
        ::execv(path.c_str(), argv.data());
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
    return failed ? -1 : status;
}

// The batch file's text as the shell should see it: carriage returns dropped, ended at a
// Ctrl-Z (text mode does both).
std::optional<std::string> batchText(const std::string& name) {
    File file = File::open(name, OpenKind::Read, FileMode::Text);
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 8192> block{};
    while (const std::size_t got = file.read(block.data(), block.size())) {
        text.append(block.data(), got);
    }
    return text;
}

}  // namespace

int runProgram(std::string_view name, const std::vector<std::string>& arguments) {
    const auto found = findProgram(name);
    if (!found) {
        return -1;
    }
    std::vector<std::string> argv{"./" + *found};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runChild(argv.front(), argv);
}

int runBatchFile(std::string_view name) {
    const auto found = findInCurrentFolder(name);
    if (!found) {
        return -1;
    }
    const char* comspec = std::getenv("COMSPEC");
    if (comspec != nullptr && *comspec != '\0') {
        const std::string interpreter = hostPath(comspec);
        return runChild(interpreter, {interpreter, "/c", *found});
    }
    const auto text = batchText("./" + *found);
    if (!text) {
        return -1;
    }
    return runChild(shellPath, {shellPath, "-c", *text, *found});
}

}  // namespace platform
