// m-forge against what a Linux host has of its own: a standard output on a full disk
// (/dev/full) and symbolic links planted in the car-set folder that lead out of it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "carset_tool/car_set_folder.h"

namespace mforge_testing {
namespace {

namespace fs = std::filesystem;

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
            std::string(MFORGE_PROGRAM) + " x.dat >" + c.output + " 2>error.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.output;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.output;
        EXPECT_EQ(read("error.txt"), c.error) << c.output;
    }
}

// A symbolic link in the car-set folder that leads outside it is replaced as a name, never
// written through: the file outside keeps its bytes.
class LinkTest : public CarSetFolder {
protected:
    void SetUp() override {
        fs::create_directory(folder / "car");
        write("outside", "outside the car set");
        fs::current_path(folder / "car");
    }
    void TearDown() override { fs::current_path(folder.path()); }
    void plantLink(const std::string& name) { fs::create_symlink(folder / "outside", name); }
    void expectOutsideKept() const {
        EXPECT_EQ(read("outside"), "outside the car set");
        EXPECT_FALSE(testing_support::isReadOnly(folder / "outside"));
    }
};

TEST_F(LinkTest, UnpackReplacesALinkedMemberAndList) {
    write("car/x.dat", archiveOf({{"a.bin", "member"}}));
    plantLink("a.bin");
    plantLink("x.pck");
    EXPECT_EQ(runTool({"x.dat", "-u"}).status, 0);
    expectOutsideKept();
    EXPECT_FALSE(fs::is_symlink("a.bin"));
    EXPECT_EQ(read("car/a.bin"), "member");
    EXPECT_EQ(read("car/x.pck"), "x.dat\r\n1\r\na.bin\r\n");
}

TEST_F(LinkTest, PackReplacesALinkedArchive) {
    write("car/a.bin", "member");
    write("car/x.pck", "x.dat\r\n1\r\na.bin\r\n");
    plantLink("x.dat");
    EXPECT_EQ(runTool({"x.pck", "-p"}).status, 0);
    expectOutsideKept();
    EXPECT_EQ(read("car/x.dat"), archiveOf({{"a.bin", "member"}}));
}

TEST_F(LinkTest, TheRosterPatchWritesNeitherThroughALinkedRosterNorThroughDrivers2000) {
    write("car/m-forge.ini", "the player's line\r\n");
    plantLink("drivers2.000");
    plantLink("drivers2.txt");
    write("car/x.dat", "");
    EXPECT_EQ(runTool({"x.dat", "-0"}, "y").status, 0);
    expectOutsideKept();
    EXPECT_FALSE(fs::is_symlink("drivers2.txt"));
    EXPECT_EQ(read("car/drivers2.txt"), "outside the car set");  // one line, no line end
    EXPECT_TRUE(testing_support::isReadOnly(folder / "car/drivers2.txt"));
}

}  // namespace
}  // namespace mforge_testing
