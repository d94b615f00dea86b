#include "carset_tool/tool_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace mforge_testing {

namespace {

void writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n <= 0) {
            return;  // the program stopped reading: the rest does not matter
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string readAll(int fd) {
    std::string out;
    char block[4096];
    ssize_t n;
    while ((n = ::read(fd, block, sizeof block)) > 0) {
        out.append(block, static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace

ToolRun runTool(const std::vector<std::string>& args, std::string_view input) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::signal(SIGPIPE, SIG_IGN);
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        ::close(toChild[0]);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        ::close(fromChild[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(MFORGE_PROGRAM));
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(MFORGE_PROGRAM, argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    writeAll(toChild[1], input);
    ::close(toChild[1]);
    ToolRun run;
    run.output = readAll(fromChild[0]);
    ::close(fromChild[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string bannerText() {
    return "\nCarset patch utility for Korvant project\n"
           "Version 1.1 - by the Korvant developers 99-03-20\n";
}

std::string closingText() {
    return bannerText() + "\n\nReady !\n\n";
}

}  // namespace mforge_testing
