// Names matched without regard to case while the folders change: every lookup answers as a
// fresh read of the folder would, whether the change was the program's own or another's, and
// whether listings are kept under a change watch or from the program's own changes. What is
// checked is where the files went: a name written again in another case reaches the file of
// that name, and a name that is no longer there is made anew as spelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/folder_listings.h"
#include "platform/folders.h"
#include "platform/new_file_batch.h"
#include "platform/paths.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;
using Names = std::vector<std::string>;

Names namesIn(const fs::path& folder) {
    Names names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Opens the file for writing as the programs do (emptied, or made as spelled) and writes it.
void rewrite(std::string_view path, std::string_view bytes) {
    platform::File file =
        platform::File::open(path, platform::OpenKind::Write, platform::FileMode::Binary);
    ASSERT_TRUE(file) << path;
    ASSERT_TRUE(file.write(bytes)) << path;
    ASSERT_TRUE(file.close()) << path;
}

// Run once with listings under the change watch and once kept from the program's own changes.
class PlatformFolderChanges : public ::testing::TestWithParam<platform::host::ListingUpkeep> {
protected:
    void SetUp() override {
        platform::host::forgetFolderListings();
        if (GetParam() == platform::host::ListingUpkeep::OwnChanges) {
            ownChanges.emplace();
        }
        fs::create_directory(temp / "Cars");
        writeFile(temp / "Cars/Keep.Txt", "keep");
    }
    void TearDown() override {
        ownChanges.reset();
        platform::host::forgetFolderListings();
    }
    fs::path cars() const { return temp / "Cars"; }
    testing_support::TempFolder temp;
    std::optional<platform::OwnChangesOnly> ownChanges;
};

TEST_P(PlatformFolderChanges, OwnCreatesRenamesAndDeletesAreSeenInEveryCase) {
    rewrite("cars\\New.Dat", "new");
    rewrite("cars\\NEW.DAT", "again");
    EXPECT_EQ(namesIn(cars()), (Names{"Keep.Txt", "New.Dat"}));
    EXPECT_EQ(readFile(cars() / "New.Dat"), "again");

    ASSERT_TRUE(platform::renameFile("cars\\new.dat", "cars\\Moved.Dat"));
    rewrite("cars\\moved.dat", "moved");
    rewrite("cars\\new.dat", "fresh");  // gone with the rename: made anew as spelled
    EXPECT_EQ(namesIn(cars()), (Names{"Keep.Txt", "Moved.Dat", "new.dat"}));
    EXPECT_EQ(readFile(cars() / "Moved.Dat"), "moved");

    ASSERT_TRUE(platform::writeWholeFile("cars\\Whole.Txt", "w", platform::FileMode::Binary));
    ASSERT_TRUE(platform::replaceFile("cars\\whole.txt", "cars\\Other.Txt"));
    rewrite("cars\\OTHER.TXT", "other");
    rewrite("cars\\WHOLE.TXT", "whole");  // replaced away: made anew as spelled
    ASSERT_TRUE(platform::removeFile("cars\\MOVED.DAT"));
    rewrite("cars\\moved.dat", "made");
    EXPECT_EQ(namesIn(cars()),
              (Names{"Keep.Txt", "Other.Txt", "WHOLE.TXT", "moved.dat", "new.dat"}));
    EXPECT_EQ(readFile(cars() / "Other.Txt"), "other");
    EXPECT_EQ(readFile(cars() / "moved.dat"), "made");
    EXPECT_LE(platform::host::folderReads(), 2u) << "the current folder and Cars, once each";
}

TEST_P(PlatformFolderChanges, FilesOfABatchAreSeenOnceInPlace) {
    ASSERT_TRUE(platform::setCurrentFolder("cars"));
    EXPECT_TRUE(platform::exists("keep.txt"));
    {
        platform::NewFileBatch batch;
        const auto index = batch.create("Member.Pcx", platform::FileMode::Binary);
        ASSERT_TRUE(index && batch.finish(*index) && batch.flush());
        EXPECT_EQ(platform::hostPath("member.pcx"), "member.pcx") << "not in place yet";
        EXPECT_FALSE(platform::exists("member.pcx"));
        ASSERT_TRUE(batch.putInPlace(*index));
    }
    rewrite("MEMBER.PCX", "member");
    EXPECT_EQ(namesIn(cars()), (Names{"Keep.Txt", "Member.Pcx"}));
    EXPECT_EQ(readFile(cars() / "Member.Pcx"), "member");
    ASSERT_TRUE(platform::setCurrentFolder(temp.path().string()));
}

TEST_P(PlatformFolderChanges, ManyNewNamesInOneFolderReadItOnce) {
    // An unpack creates every member anew: each name is looked up, missing, then created.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "cars\\m" + std::to_string(i) + ".bin";
        platform::File made =
            platform::File::open(name, platform::OpenKind::Write, platform::FileMode::Binary);
        ASSERT_TRUE(made) << name;
    }
    // The folder itself and "cars" in the current folder: at most one read each.
    EXPECT_LE(platform::host::folderReads(), 2u);
    rewrite("cars\\M299.BIN", "last");
    EXPECT_EQ(readFile(cars() / "m299.bin"), "last");
    EXPECT_EQ(namesIn(cars()).size(), 301u);
}

std::string upkeepName(const ::testing::TestParamInfo<platform::host::ListingUpkeep>& info) {
    return info.param == platform::host::ListingUpkeep::Watched ? "Watched" : "OwnChanges";
}

}  // namespace

namespace platform::host {
// How GoogleTest prints an upkeep: by name.
void PrintTo(ListingUpkeep upkeep, std::ostream* out) {
    *out << (upkeep == ListingUpkeep::Watched ? "Watched" : "OwnChanges");
}
}  // namespace platform::host

namespace {

INSTANTIATE_TEST_SUITE_P(PlatformListings, PlatformFolderChanges,
                         ::testing::Values(platform::host::ListingUpkeep::Watched,
                                           platform::host::ListingUpkeep::OwnChanges),
                         upkeepName);

// Changes made past the platform layer (as another program makes them), seen by the next
// lookup without any pause between them.
class PlatformOutsideChanges : public ::testing::Test {
protected:
    void SetUp() override {
        platform::host::forgetFolderListings();
        fs::create_directory(temp / "Cars");
        writeFile(temp / "Cars/Keep.Txt", "keep");
    }
    void TearDown() override { platform::host::forgetFolderListings(); }
    testing_support::TempFolder temp;
};

TEST_F(PlatformOutsideChanges, EntriesMadeRenamedOrRemovedAreSeenAtOnce) {
    EXPECT_FALSE(platform::exists("cars\\report.txt"));
    writeFile(temp / "Cars/REPORT.TXT", "theirs");
    rewrite("cars\\report.txt", "ours");
    EXPECT_EQ(namesIn(temp / "Cars"), (Names{"Keep.Txt", "REPORT.TXT"}));
    EXPECT_EQ(readFile(temp / "Cars/REPORT.TXT"), "ours");

    // By way of another name, as not every host changes only the case of a name in place.
    fs::rename(temp / "Cars/REPORT.TXT", temp / "Cars/report.tmp");
    fs::rename(temp / "Cars/report.tmp", temp / "Cars/Report.Txt");
    rewrite("cars\\report.txt", "again");
    EXPECT_EQ(namesIn(temp / "Cars"), (Names{"Keep.Txt", "Report.Txt"}));
    EXPECT_EQ(readFile(temp / "Cars/Report.Txt"), "again");

    fs::remove(temp / "Cars/Report.Txt");
    rewrite("cars\\report.txt", "new");
    EXPECT_EQ(namesIn(temp / "Cars"), (Names{"Keep.Txt", "report.txt"}));
}

TEST_F(PlatformOutsideChanges, AFolderReplacedIsReadAfresh) {
    EXPECT_TRUE(platform::exists("cars\\keep.txt"));
    fs::remove_all(temp / "Cars");
    fs::create_directory(temp / "Cars");
    writeFile(temp / "Cars/KEEP.TXT", "theirs");
    rewrite("cars\\keep.txt", "ours");
    EXPECT_EQ(namesIn(temp / "Cars"), Names{"KEEP.TXT"});
    EXPECT_EQ(readFile(temp / "Cars/KEEP.TXT"), "ours");
}

}  // namespace
