/*
 * Clears a terminal's screen and reads single key bytes through POSIX calls, changing the
 * terminal's mode for one read at a time.
 */
#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

int readOneByte() {
    unsigned char byte = 0;
    ssize_t got = 0;
    // A signal that interrupts the wait is no end of input, so the read is repeated.
    do {
        got = ::read(STDIN_FILENO, &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1 ? byte : -1;
}

}  // namespace

void clearConsole() {
    if (::isatty(STDOUT_FILENO) == 0) {
        return;
    }
    std::fputs("\033[H\033[2J", stdout);
    std::fflush(stdout);
}

int readKeyByte() {
    std::fflush(stdout);  // the question must be visible before the wait
    termios saved{};
    if (::isatty(STDIN_FILENO) == 0 || ::tcgetattr(STDIN_FILENO, &saved) != 0) {
        return readOneByte();
    }
    termios raw = saved;
    // Without ICANON a byte arrives before Enter is pressed.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
        return readOneByte();
    }
    // The key is held so that the saved mode is restored even when the read gave -1.
    const int key = readOneByte();
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return key;
}

}  // namespace platform
