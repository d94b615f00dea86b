// m-forge against symbolic links planted in the car-set folder that lead out of it, on every
// host (under Wine, Linux's own links): each is replaced as a name, never written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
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
    write("car/drivers2.txt", "line 1\r\n");
    write("car/x.dat", "");
    EXPECT_EQ(runTool({"x.dat", "-0"}, "y").status, 0);
    expectOutsideKept();
    EXPECT_FALSE(fs::is_symlink("drivers2.txt"));
    EXPECT_EQ(read("car/drivers2.txt"), "line 1\r\n");
    EXPECT_TRUE(testing_support::isReadOnly(folder / "car/drivers2.txt"));
}

// No file m-forge reads is reached through a link: an outside file's bytes never reach an
// archive or the roster, whichever name the link takes.
TEST_F(LinkTest, NoLinkedFileIsRead) {
    const std::string refusal = "it is a link - m-forge reads the files of this folder only";
    struct Case {
        const char* link;
        std::vector<std::string> arguments;
        const char* written;  // the file that must not take the outside bytes
    };
    const std::vector<Case> cases = {
        {"a.bin", {"x.pck", "-p"}, "x.dat"},
        {"x.pck", {"x.pck", "-p"}, "x.dat"},
        {"x.dat", {"x.dat", "-u"}, "a.bin"},
        {"m-forge.ini", {"x.dat", "-0"}, "drivers2.txt"},
        {"drivers2.txt", {"x.dat", "-0"}, "drivers2.txt"},
    };
    for (const Case& c : cases) {
        write("car/a.bin", "member");
        write("car/x.pck", "x.dat\r\n1\r\na.bin\r\n");
        write("car/m-forge.ini", "the player's line\r\n");
        write("car/drivers2.txt", "line 1\r\n");
        fs::remove(folder / "car" / c.link);
        plantLink(c.link);
        if (std::string(c.link) != "x.dat") {
            fs::remove(folder / "car" / "x.dat");
            write("car/x.dat", archiveOf({{"a.bin", "member"}}));
        }
        const ToolRun run = runTool(c.arguments, "y");
        EXPECT_NE(run.status, 0) << c.link;
        EXPECT_NE(run.output.find(refusal), std::string::npos) << c.link << ":\n" << run.output;
        // (A link that is itself the file written is kept by expectOutsideKept.)
        if (std::string_view(c.written) != c.link) {
            EXPECT_EQ(read(std::string("car/") + c.written).find("outside the car set"),
                      std::string::npos)
                << c.link;
        }
        expectOutsideKept();
        testing_support::removeHostLink(folder / "car" / c.link);
        std::error_code ignored;  // the roster is read-only after a patch, or missing
        fs::permissions(folder / "car" / "drivers2.txt", fs::perms::owner_write,
                        fs::perm_options::add, ignored);
    }
}

// A file with a second name outside the car set (a hard link) is never read either, and no
// outside file is changed: what m-forge writes it writes under a new name.
TEST_F(LinkTest, NoFileWithAnotherNameIsRead) {
    const std::string refusal = "it is a hard link, a second name of a file elsewhere";
    for (const char* linked : {"a.bin", "x.pck", "m-forge.ini"}) {
        write("car/a.bin", "member");
        write("car/x.pck", "x.dat\r\n1\r\na.bin\r\n");
        write("car/m-forge.ini", "the player's line\r\n");
        write("car/drivers2.txt", "line 1\r\n");
        write("car/x.dat", "");
        fs::remove(folder / "car" / linked);
        std::error_code made;
        fs::create_hard_link(folder / "outside", folder / "car" / linked, made);
        if (made) {
            GTEST_SKIP() << "this host makes no hard links here: " << made.message();
        }
        const bool roster = std::string(linked) == "m-forge.ini";
        const ToolRun run = runTool(roster ? std::vector<std::string>{"x.dat", "-0"}
                                           : std::vector<std::string>{"x.pck", "-p"},
                                    "y");
        EXPECT_NE(run.status, 0) << linked;
        EXPECT_NE(run.output.find(refusal), std::string::npos) << linked << ":\n" << run.output;
        EXPECT_EQ(read("car/drivers2.txt"), "line 1\r\n") << linked;
        EXPECT_EQ(read("car/x.dat").find("outside the car set"), std::string::npos) << linked;
        expectOutsideKept();
        fs::remove(folder / "car" / linked);
        std::error_code ignored;  // the roster is read-only after a patch, or missing
        fs::permissions(folder / "car" / "drivers2.txt", fs::perms::owner_write,
                        fs::perm_options::add, ignored);
    }
}

}  // namespace
}  // namespace mforge_testing
