#include "platform/console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

int readOneByte() {
    unsigned char byte = 0;
    ssize_t got = 0;
    do {
        got = ::read(STDIN_FILENO, &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1 ? byte : -1;
}

// Waits until standard input has a byte (or its end) to read.
int waitForInput(int milliseconds) {
    pollfd wanted{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&wanted, 1, milliseconds);
    if (ready < 0) {
        return errno == EINTR ? keyInterrupted : -1;
    }
    return ready == 0 ? keyTimedOut : 0;
}

int readOneByteWithin(int milliseconds) {
    const int waited = waitForInput(milliseconds);
    if (waited != 0) {
        return waited;
    }
    unsigned char byte = 0;
    const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR) {
        return keyInterrupted;
    }
    return got == 1 ? byte : -1;
}

// One read of standard input, from a terminal raw and without echo for its time.
template <typename Read>
int readRaw(Read read) {
    std::fflush(stdout);  // the question must be visible before the wait
    termios saved{};
    if (::isatty(STDIN_FILENO) == 0 || ::tcgetattr(STDIN_FILENO, &saved) != 0) {
        return read();
    }
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
        return read();
    }
    const int key = read();
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return key;
}

}  // namespace

Utf8Console::Utf8Console() = default;

Utf8Console::~Utf8Console() = default;

void clearConsole() {
    if (::isatty(STDOUT_FILENO) == 0) {
        return;
    }
    std::fputs("\033[H\033[2J", stdout);
    std::fflush(stdout);
}

int readKeyByte() {
    return readRaw(readOneByte);
}

int readKeyByteWithin(int milliseconds) {
    return readRaw([milliseconds] { return readOneByteWithin(milliseconds); });
}

}  // namespace platform
