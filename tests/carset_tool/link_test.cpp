// m-forge against symbolic links planted in the car-set folder that lead out of it, on every
// host (under Wine, Linux's own links): each is replaced as a name, never written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "carset_tool/car_set_folder.h"
#include "support/host_links.h"

namespace mforge_testing {
namespace {

namespace fs = std::filesystem;

// A symbolic link in the car-set folder that leads outside it is replaced as a name, never
// written through: the file outside keeps its bytes.
class LinkTest : public CarSetFolder {
protected:
    void SetUp() override {
        fs::create_directory(folder / "car");
        write("outside", "outside the car set");
        fs::current_path(folder / "car");
    }
    void TearDown() override {
        for (const std::string& name : planted_) {
            testing_support::removeHostLink(folder / "car" / name);
        }
        fs::current_path(folder.path());
    }
    void plantLink(const std::string& name) {
        ASSERT_TRUE(testing_support::makeHostLink(folder / "outside", folder / "car" / name, false))
            << name;
        planted_.push_back(name);
    }
    void expectOutsideKept() const {
        EXPECT_EQ(read("outside"), "outside the car set");
        EXPECT_FALSE(testing_support::isReadOnly(folder / "outside"));
    }

private:
    std::vector<std::string> planted_;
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
