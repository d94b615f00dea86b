// No test of the DOS layer reads the terminal it was started from: standard input is the null
// device for the whole run, unless a test gives it one of its own; the programs the tests
// start inherit it.
#include <gtest/gtest.h>

#include <cstdio>

namespace {

class NoTerminalInput : public ::testing::Environment {
public:
    void SetUp() override {
#ifdef _WIN32
        const char* const nullDevice = "NUL";
#else
        const char* const nullDevice = "/dev/null";
#endif
        ASSERT_NE(std::freopen(nullDevice, "r", stdin), nullptr);
    }
};

[[maybe_unused]] ::testing::Environment* const noTerminalInput =
    ::testing::AddGlobalTestEnvironment(new NoTerminalInput);

}  // namespace
