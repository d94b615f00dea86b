/*
 * Pins the text helpers that build a session's paths and split the typed parameters, without
 * touching a file. The state's paths are used again by the next session, so cutToGameFolder and
 * completePath must change nothing when they are given their own result.
 */
#include "simulator/session_paths.h"

#include <gtest/gtest.h>

namespace simulator_test {
namespace {

TEST(CutToGameFolder, CutsTheTrackDataPartOnce) {
    struct Case {
        std::string path;
        std::string folder;
    };
    // What comes off is a tail of "tracks", one folder and one file. So
    // c:\ic2\tracks\tracks\tracks.dat gives c:\ic2, although the track's folder is named tracks
    // too, and c:\tracks\ic2 stays whole, having only one part after "tracks". At the root the
    // separator is kept, since an empty path would name no folder.
    const std::vector<Case> cases = {
        {"c:\\indycar\\tracks\\indy\\indy.dat", "c:\\indycar"},
        {"/home/ann/games/ic2/tracks\\indy\\indy.dat", "/home/ann/games/ic2"},
        {"/home/ann/games/ic2/tracks/indy/indy.dat", "/home/ann/games/ic2"},
        {"c:\\indycar", "c:\\indycar"},  // already cut
        {"c:\\tracks\\ic2\\tracks\\indy\\indy.dat", "c:\\tracks\\ic2"},
        {"c:\\ic2\\tracks\\tracks\\tracks.dat", "c:\\ic2"},
        {"c:\\tracks\\ic2", "c:\\tracks\\ic2"},  // a game folder below a folder "tracks"
        {"c:\\tracks\\indy\\indy.dat", "c:"},
        {"/tracks\\indy\\indy.dat", "/"},
    };
    for (const Case& c : cases) {
        std::string path = c.path;
        simulator::cutToGameFolder(path);
        EXPECT_EQ(path, c.folder) << c.path;
        simulator::cutToGameFolder(path);
        EXPECT_EQ(path, c.folder) << c.path << " cut twice";
    }
}

TEST(CompletePath, AppendsOnlyWhileTheMarkerIsMissing) {
    std::string path = "C:\\IC2\\Tracks\\Indy\\";
    // The first call lowers the case and appends the name; the second finds "qual.stn" in the path
    // and leaves it.
    simulator::completePath(path, "qual.stn", "03qual.stn");
    EXPECT_EQ(path, "c:\\ic2\\tracks\\indy\\03qual.stn");
    simulator::completePath(path, "qual.stn", "03qual.stn");
    EXPECT_EQ(path, "c:\\ic2\\tracks\\indy\\03qual.stn");
}

TEST(OptionsFilePath, FollowsTheFolderWithoutItsTrailingSeparator) {
    EXPECT_EQ(simulator::optionsFilePath("c:\\indycar"), "c:\\indycar\\gameopts.cfg");
    EXPECT_EQ(simulator::optionsFilePath("/home/ann/ic2/"), "/home/ann/ic2\\gameopts.cfg");
    EXPECT_EQ(simulator::withoutTrailingSeparator("c:\\ic2\\cars\\wvydh78\\"),
              "c:\\ic2\\cars\\wvydh78");
    EXPECT_EQ(simulator::withoutTrailingSeparator("/"), "/");
}

TEST(SimulatorArguments, SplitAtTheFirstSpace) {
    struct Case {
        std::string text;
        std::vector<std::string> arguments;
    };
    // Only one space is taken out, so "one  two" keeps a blank before its second part. An empty
    // second part is dropped, and an empty first part drops everything: " one two" gives no
    // arguments.
    const std::vector<Case> cases = {
        {"", {}},         {"-fast", {"-fast"}}, {"one two three", {"one", "two three"}},
        {" one two", {}}, {"one ", {"one"}},    {"one  two", {"one", " two"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(simulator::simulatorArguments(c.text), c.arguments) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace simulator_test
