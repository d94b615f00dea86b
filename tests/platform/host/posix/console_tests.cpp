/*
 * Checks console clearing and single-key reading against real descriptors. For plain files, a
 * guard object swaps a standard descriptor for a file in the scratch folder and puts it back at
 * scope end. For a terminal, a forked child reads one key from a pseudo terminal while the parent
 * waits for the settings to turn raw, sends the key, and judges the child by its exit code.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "testkit/scratch_folder.h"

namespace {

using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// Puts a file on one of the standard descriptors for the life of the object.
class Redirected {
public:
    Redirected(int target, const char* path, int flags) : target_(target) {
        // Text already buffered belongs to the old target, so it is flushed before the descriptor
        // changes.
        std::fflush(nullptr);
        saved_ = ::dup(target);
        const int fd = ::open(path, flags, 0644);
        ::dup2(fd, target);
        ::close(fd);
    }
    ~Redirected() {
        // Flushing comes first here too, or text written during the redirection would land on the
        // restored descriptor.
        std::fflush(nullptr);
        ::dup2(saved_, target_);
        ::close(saved_);
    }
    Redirected(const Redirected&) = delete;
    Redirected& operator=(const Redirected&) = delete;

private:
    int target_;
    int saved_;
};

TEST(PlatformConsole, ClearWritesNothingWhenOutputIsNoTerminal) {
    const TempFolder temp;
    {
        const Redirected out(STDOUT_FILENO, "out.txt", O_WRONLY | O_CREAT | O_TRUNC);
        std::fputs("before ", stdout);
        platform::clearConsole();
        std::fputs("after", stdout);
    }
    EXPECT_EQ(readFile(temp / "out.txt"), "before after");
}

TEST(PlatformConsole, KeysComeByteByByteFromOtherInput) {
    const TempFolder temp;
    writeFile(temp / "keys.txt", "y\nN\xE9");
    const Redirected in(STDIN_FILENO, "keys.txt", O_RDONLY);
    EXPECT_EQ(platform::readKeyByte(), 'y');
    EXPECT_EQ(platform::readKeyByte(), '\n');
    EXPECT_EQ(platform::readKeyByte(), 'N');
    // The byte comes back as 233, not as a negative char, which keeps it apart from the -1 told at
    // the end of input.
    EXPECT_EQ(platform::readKeyByte(), 0xE9);
    EXPECT_EQ(platform::readKeyByte(), -1);
    EXPECT_EQ(platform::readKeyByte(), -1);
}

// Waits until the terminal's settings satisfy `ready`, for at most five seconds.
template <typename Ready>
bool waitForSettings(int fd, Ready ready) {
    for (int i = 0; i < 500; ++i) {
        termios settings{};
        if (::tcgetattr(fd, &settings) == 0 && ready(settings)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Exit codes of the child reading a key from the terminal.
constexpr int childWrongKey = 1;
constexpr int childNotRestored = 2;

TEST(PlatformConsole, TerminalKeysAreRawWithoutEchoAndSettingsComeBack) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        GTEST_SKIP() << "no pseudo terminal here";
    }
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    // Both flags must be on at first: otherwise finding them off later would prove nothing, and
    // the child's check that they came back would fail.
    ASSERT_NE(before.c_lflag & ICANON, 0u);
    ASSERT_NE(before.c_lflag & ECHO, 0u);

    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);  // a canonical read would wait for a line that never comes
        ::dup2(slave, STDIN_FILENO);
        const int key = platform::readKeyByte();
        termios after{};
        ::tcgetattr(STDIN_FILENO, &after);
        if (key != 'k') {
            ::_exit(childWrongKey);
        }
        ::_exit((after.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO) ? 0 : childNotRestored);
    }
    ASSERT_GT(child, 0);
    // Settings belong to the terminal, so the parent sees the child's change through its own
    // descriptor. A key sent earlier could be echoed and held back for a line end.
    const bool raw = waitForSettings(slave, [](const termios& t) {
        return (t.c_lflag & (ICANON | ECHO)) == 0 && t.c_cc[VMIN] == 1;
    });
    EXPECT_TRUE(raw);
    ASSERT_EQ(::write(master, "k", 1), 1);  // one key, no line end

    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the child's alarm fires, a signal ends it and this check fails instead of the test
    // hanging.
    ASSERT_TRUE(WIFEXITED(status)) << "the key read did not return";
    EXPECT_EQ(WEXITSTATUS(status), 0);

    ::fcntl(master, F_SETFL, O_NONBLOCK);
    // The master no longer blocks, so with nothing echoed the read gives -1 at once; an echoed k
    // would give 1.
    char echoed = 0;
    EXPECT_LE(::read(master, &echoed, 1), 0) << "echoed " << echoed;
    ::close(slave);
    ::close(master);
}

}  // namespace
