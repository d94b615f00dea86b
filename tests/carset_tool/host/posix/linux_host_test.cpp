// m-forge against what a Linux host has of its own: a standard output on a full disk
// (/dev/full).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "carset_tool/car_set_folder.h"

namespace mforge_testing {
namespace {

// Standard output that cannot be written (a full disk) is where m-forge reports its result:
// the run ends with status 1 and says so on standard error.
TEST_F(CarSetFolder, AnUnwritableStandardOutputEndsWithStatusOne) {
    write("x.dat", archiveOf({{"a.bin", "member"}}));
    struct Case {
        const char* output;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"/dev/null", 0, ""},
        {"/dev/full", 1, "m-forge: can't write to standard output (No space left on device)\n"},
    };
    for (const Case& c : cases) {
        const std::string command =
            std::string(MFORGE_PROGRAM) + " x.dat -u >" + c.output + " 2>error.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.output;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.output;
        EXPECT_EQ(read("error.txt"), c.error) << c.output;
    }
}

}  // namespace
}  // namespace mforge_testing
