// The season page after a change: korvant-page beside the program writes it, and its line for
// the box says so, or why not.
#include "season/season_page_refresh.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "season_folder.h"
#include "testkit/scratch_folder.h"

namespace season_test {
namespace {

namespace fs = std::filesystem;

TEST(SeasonPageRefresh, WritesThePageOrSaysWhyNot) {
    SeasonFolder folder;
    folder.prepareRaceOne();
    EXPECT_EQ(korvant::refreshSeasonPage(folder.root().string()),
              "The season's page, season.html in its folder, is up to date");
    EXPECT_NE(testing_support::readFile(folder / "season.html").find("<html"), std::string::npos);

    testing_support::TempFolder empty;
    EXPECT_EQ(korvant::refreshSeasonPage(empty.path().string()),
              "The season page was not updated: korvant-page ended with status 1");
    EXPECT_FALSE(fs::exists(empty / "season.html"));
}

}  // namespace
}  // namespace season_test
