#include "platform/private_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/environment.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

fs::path hostPathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// A folder of its own each time, for this user alone, gone with everything in it when the
// object goes.
TEST(PrivateFolder, IsMadeAnewAndRemovedWithWhatItHolds) {
    fs::path first;
    {
        auto folder = platform::PrivateFolder::make("test");
        ASSERT_TRUE(folder);
        const auto second = platform::PrivateFolder::make("test");
        ASSERT_TRUE(second);
        EXPECT_NE(folder->path(), second->path());
        first = hostPathOf(folder->path());
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_NE(first.filename().string().find("korvant-test-"), std::string::npos) << first;
#ifndef _WIN32
        EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
        testing_support::writeFile(first / "capture" / "shot.png", "png");
        platform::PrivateFolder moved = std::move(*folder);
        EXPECT_EQ(hostPathOf(moved.path()), first);
    }
    EXPECT_FALSE(fs::exists(first));
}

#ifdef _WIN32
// Below a temporary folder whose name has letters beyond plain ASCII the folder is given by
// its short name, which a program reading its command line in the ANSI code page finds.
TEST(PrivateFolder, BelowAnAccentedTemporaryFolderItsPathIsPlainAscii) {
    testing_support::TempFolder temp;
    const fs::path accented = temp.path() / fs::path(u8"Zo\u00e9 \u0416");
    fs::create_directories(accented);
    const testing_support::EnvironmentVariable tmp("TMP", accented);
    const testing_support::EnvironmentVariable temporary("TEMP", accented);
    const auto folder = platform::PrivateFolder::make("test");
    ASSERT_TRUE(folder);
    const std::string& path = folder->path();
    EXPECT_TRUE(std::all_of(path.begin(), path.end(), [](char c) {
        return c >= 0x20 && c <= 0x7e;
    })) << path;
    EXPECT_TRUE(fs::is_directory(hostPathOf(path)));
    EXPECT_TRUE(fs::equivalent(hostPathOf(path).parent_path(), accented));
}
#endif

}  // namespace
