// The race batch drive's tree on every host: links inside the game folder that point out of it
// lead nowhere, and names the host would read as something else than one entry stay inside.
// Built and run the same on POSIX and on Windows (under Wine, the links are the host's own).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/confined_tree.h"
#include "support/host_links.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::ConfinedTree;
using Kind = ConfinedTree::Kind;
using testing_support::makeHostLink;
using testing_support::removeHostLink;

void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A game folder with a file of its own, links in its car-set folder that lead out of it
// (relative and absolute, to a folder and to a file, and one to the folder above the game
// folder), and a folder outside with a secret.
class ConfinedTreeLinks : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A folder of its own for each run, whoever runs it and however many run at once.
        scratch_.emplace(std::string("links-") + info->name());
        top_ = scratch_->path();
        writeText(outside() / "secret.txt", "secret");
        writeText(carSetFolder() / "a.txt", "A");
        if (!makeHostLink("../../../outside", carSetFolder() / "out", true) ||
            !makeHostLink(outside() / "secret.txt", carSetFolder() / "abs", false) ||
            !makeHostLink("../../..", carSetFolder() / "up", true)) {
            GTEST_SKIP() << "this host makes no symbolic links for this user";
        }
        auto opened = ConfinedTree::open(game().string());
        ASSERT_TRUE(opened);
        tree_.emplace(std::move(*opened));
    }
    void TearDown() override {
        tree_.reset();
        for (const char* link : {"out", "abs", "up"}) {
            removeHostLink(carSetFolder() / link);
        }
        scratch_.reset();
    }

    fs::path outside() const { return top_ / "outside"; }
    fs::path game() const { return top_ / "game"; }
    fs::path carSetFolder() const { return game() / "CARS" / "WVYDH78"; }
    static ConfinedTree::Path carSet(std::vector<std::string> rest) {
        ConfinedTree::Path path{"CARS", "WVYDH78"};
        path.insert(path.end(), rest.begin(), rest.end());
        return path;
    }
    std::vector<std::string> outsideNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(outside())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    std::optional<testing_support::ScratchFolder> scratch_;
    fs::path top_;
    std::optional<ConfinedTree> tree_;
};

TEST_F(ConfinedTreeLinks, NothingOutsideIsReadWrittenMadeOrRemoved) {
    for (const ConfinedTree::Path& path :
         {carSet({"out"}), carSet({"out", "secret.txt"}), carSet({"abs"}),
          carSet({"up", "outside", "secret.txt"})}) {
        const std::string shown = path.back();
        EXPECT_EQ(tree_->kindOf(path), Kind::Refused) << shown;
        EXPECT_FALSE(tree_->readWholeFile(path)) << shown;
        EXPECT_FALSE(tree_->openForOutput(path, true)) << shown;
        EXPECT_FALSE(tree_->openForOutput(path, false)) << shown;
        EXPECT_FALSE(tree_->setReadOnly(path, true)) << shown;
        EXPECT_FALSE(tree_->attributes(path)) << shown;
    }
    for (const ConfinedTree::Path& made : {carSet({"out", "new.txt"}), carSet({"up", "new"})}) {
        EXPECT_FALSE(tree_->openForOutput(made, false)) << made.back();
        EXPECT_FALSE(tree_->makeFolder(made)) << made.back();
        EXPECT_FALSE(tree_->rename(carSet({"a.txt"}), made)) << made.back();
        EXPECT_FALSE(tree_->newFiles(ConfinedTree::Path(made.begin(), made.end() - 1)));
    }
    EXPECT_FALSE(tree_->removeFile(carSet({"out", "secret.txt"})));
    EXPECT_FALSE(tree_->rename(carSet({"out", "secret.txt"}), carSet({"got.txt"})));
    EXPECT_FALSE(tree_->removeFolder(carSet({"out"})));
    EXPECT_FALSE(tree_->list(carSet({"out"})));

    const auto entries = tree_->list(carSet({}));
    ASSERT_TRUE(entries);
    std::vector<std::pair<std::string, Kind>> seen;
    for (const auto& entry : *entries) {
        seen.emplace_back(entry.name, entry.kind);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, Kind>>{{"a.txt", Kind::File},
                                                               {"abs", Kind::Refused},
                                                               {"out", Kind::Refused},
                                                               {"up", Kind::Refused}}));
    EXPECT_EQ(readText(outside() / "secret.txt"), "secret");
    EXPECT_EQ(outsideNames(), std::vector<std::string>{"secret.txt"});
    EXPECT_EQ(tree_->readWholeFile(tree_->spelled(carSet({"A.TXT"}))), "A");
}

// Deleting a link of the tree deletes the link as a name where the host tells a link from what
// it leads to (POSIX); Windows refuses every reparse point, and Wine shows none: there the
// name stays. Either way the file it leads to stays.
TEST_F(ConfinedTreeLinks, DeletingALinkNeverDeletesWhatItLeadsTo) {
    const bool removed = tree_->removeFile(carSet({"abs"}));
#ifdef _WIN32
    EXPECT_FALSE(removed);
#else
    EXPECT_TRUE(removed);
    EXPECT_FALSE(fs::is_symlink(carSetFolder() / "abs"));
#endif
    EXPECT_EQ(readText(outside() / "secret.txt"), "secret");
}

// ".." and names a host reads as another place or as a device are no entries of the tree.
TEST_F(ConfinedTreeLinks, NamesThatLeadElsewhereAreNoEntries) {
    for (const ConfinedTree::Path& path :
         {ConfinedTree::Path{".."}, ConfinedTree::Path{"..", "outside", "secret.txt"},
          carSet({"..", "..", "..", "outside"}), ConfinedTree::Path{"nul"},
          ConfinedTree::Path{"CON"}, carSet({"a.txt:stream"})}) {
        EXPECT_EQ(tree_->kindOf(path), Kind::Missing) << path.back();
        EXPECT_FALSE(tree_->readWholeFile(path)) << path.back();
    }
    for (const ConfinedTree::Path& made :
         {ConfinedTree::Path{"..", "x.txt"}, carSet({"..", "..", "..", "outside", "x.txt"})}) {
        EXPECT_FALSE(tree_->openForOutput(made, false)) << made.back();
        EXPECT_FALSE(tree_->makeFolder(made)) << made.back();
    }
    EXPECT_EQ(outsideNames(), std::vector<std::string>{"secret.txt"});
    EXPECT_FALSE(fs::exists(top_ / "x.txt"));
}

// A file of the tree with a second name outside it (a hard link): nothing written to it,
// no attribute changed, and its name neither removed nor renamed, so that the file outside
// keeps its bytes and attributes. A file with one name takes every one of these.
TEST(ConfinedTreeHardLinks, AFileWithAnotherNameIsNeverChanged) {
    const testing_support::ScratchFolder scratch("hard-links");
    const fs::path& top = scratch.path();
    writeText(top / "outside" / "secret.txt", "secret");
    writeText(top / "game" / "own.txt", "own");
    std::error_code linked;
    fs::create_hard_link(top / "outside" / "secret.txt", top / "game" / "linked.txt", linked);
    if (linked) {
        GTEST_SKIP() << "this host makes no hard links here: " << linked.message();
    }
    std::optional<ConfinedTree> tree = ConfinedTree::open((top / "game").string());
    ASSERT_TRUE(tree);
    struct Operation {
        const char* name;
        bool (*run)(const ConfinedTree& tree, const std::string& file);
    };
    const std::vector<Operation> operations = {
        {"append",
         [](const ConfinedTree& t, const std::string& f) {
             platform::File out = t.openForOutput({f}, true);
             return out && out.write("x") && out.close();
         }},
        {"write",
         [](const ConfinedTree& t, const std::string& f) {
             platform::File out = t.openForOutput({f}, false);
             return out && out.write("x") && out.close();
         }},
        {"read-only",
         [](const ConfinedTree& t, const std::string& f) { return t.setReadOnly({f}, true); }},
        {"rename",
         [](const ConfinedTree& t, const std::string& f) { return t.rename({f}, {f + ".new"}); }},
        {"remove", [](const ConfinedTree& t, const std::string& f) { return t.removeFile({f}); }},
    };
    for (const Operation& operation : operations) {
        EXPECT_FALSE(operation.run(*tree, "linked.txt")) << operation.name;
        EXPECT_TRUE(fs::exists(top / "game" / "linked.txt")) << operation.name;
        EXPECT_EQ(readText(top / "outside" / "secret.txt"), "secret") << operation.name;
        EXPECT_EQ(fs::status(top / "outside" / "secret.txt").permissions() & fs::perms::owner_write,
                  fs::perms::owner_write)
            << operation.name;

        const std::string own = std::string("own-") + operation.name + ".txt";
        writeText(top / "game" / own, "own");
        EXPECT_TRUE(operation.run(*tree, own)) << operation.name;
    }
    // Reading it is no change: it reads as any file of the tree.
    EXPECT_EQ(tree->readWholeFile({"linked.txt"}), "secret");
}

}  // namespace
