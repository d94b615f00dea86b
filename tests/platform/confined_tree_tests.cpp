/*
 * Exercises a folder tree whose calls take paths as lists of names and must not reach anything
 * outside its root. The fixture builds a game folder with links of several sorts beside an outside
 * folder, opens the tree on it, and each parameterized test runs once per way of resolving paths.
 * Tests act through the tree and then look at the disk directly, so a wrong answer and a wrong
 * effect both show. What is expected of a link that stays inside depends on the host, through one
 * constant.
 */
#include "platform/confined_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/host_links.h"
#include "support/test_names.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::ConfinedTree;
using testing_support::isReadOnly;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;
using Kind = ConfinedTree::Kind;

// Whether the host follows a link that stays inside the tree: POSIX does; Windows refuses
// every reparse point (and under Wine, whose Linux links show as none, every link).
#ifdef _WIN32
constexpr bool insideLinksFollowed = false;
#else
constexpr bool insideLinksFollowed = true;
#endif

// A game folder with links that lead out (relative and absolute), one that stays inside, a
// loop, and a file outside that no call may reach.
class ConfinedTreeTest : public ::testing::TestWithParam<ConfinedTree::Resolution> {
protected:
    // The files come first because they create the folders the links are placed in. On a host that
    // refuses a link the skip leaves before the tree is opened; the test body does not run then,
    // but TearDown still does.
    void SetUp() override {
        writeFile(outside / "secret.txt", "secret");
        writeFile(game / "CARS" / "WVYDH78" / "a.txt", "A");
        writeFile(game / "TRACKS" / "t.txt", "T");
        for (const Link& link : links()) {
            if (!testing_support::makeHostLink(link.target, link.name, link.folder)) {
                GTEST_SKIP() << "this host makes no symbolic links for this user";
            }
        }
        auto opened = ConfinedTree::open(game.string(), GetParam());
        ASSERT_TRUE(opened);
        tree.emplace(std::move(*opened));
    }
    // The tree is dropped before the links it may have followed, and the links go before the
    // scratch folder does. This also runs after a skip or after a test removed a link itself, so
    // some links may already be absent.
    void TearDown() override {
        tree.reset();
        for (const Link& link : links()) {
            testing_support::removeHostLink(link.name);
        }
    }

    struct Link {
        fs::path target;
        fs::path name;
        bool folder;
    };
    // Relative targets count from the folder that holds the link: from game/CARS/WVYDH78, three
    // steps up reach the scratch folder and so its outside folder, while two steps up reach game
    // and so TRACKS. The loop link names itself.
    std::vector<Link> links() const {
        const fs::path carSetFolder = game / "CARS" / "WVYDH78";
        return {{"../../../outside", carSetFolder / "out", true},
                {outside / "secret.txt", carSetFolder / "abs", false},
                {"../../TRACKS", carSetFolder / "in", true},
                {"loop", game / "loop", false}};
    }
    // Puts the car set's folder before the given names: {"a.txt"} becomes CARS, WVYDH78, a.txt,
    // and an empty list means the folder itself.
    static ConfinedTree::Path carSet(std::vector<std::string> rest) {
        ConfinedTree::Path path{"CARS", "WVYDH78"};
        path.insert(path.end(), rest.begin(), rest.end());
        return path;
    }
    // Three ways of reaching out would show here: changed bytes, a read-only mark set through a
    // link, and a file created or removed next to the secret one.
    void expectOutsideUntouched() const {
        EXPECT_EQ(readFile(outside / "secret.txt"), "secret");
        EXPECT_FALSE(isReadOnly(outside / "secret.txt"));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(outside)) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"secret.txt"});
    }

    // The scratch folder is declared first because both paths are built from it. The tree is
    // optional since it can be opened only once the files exist.
    TempFolder temp;
    fs::path outside = temp / "outside";
    fs::path game = temp / "game";
    std::optional<ConfinedTree> tree;
};

TEST_P(ConfinedTreeTest, NamesAreMatchedWithoutRegardToCaseAndLinksInsideAreFollowedOnPosix) {
    // Names found on the disk come back in the disk's spelling; New.Txt is not there, so it keeps
    // the spelling it was given.
    EXPECT_EQ(tree->spelled({"cars", "wvydh78", "A.TXT", "New.Txt"}),
              (ConfinedTree::Path{"CARS", "WVYDH78", "a.txt", "New.Txt"}));
    EXPECT_EQ(tree->kindOf(carSet({"a.txt"})), Kind::File);
    EXPECT_EQ(tree->kindOf(carSet({})), Kind::Folder);
    // An empty path is the root of the tree.
    EXPECT_EQ(tree->kindOf({}), Kind::Folder);
    EXPECT_EQ(tree->kindOf(carSet({"none.txt"})), Kind::Missing);
    // Going on below a plain file counts as missing, not as an error of its own.
    EXPECT_EQ(tree->kindOf(carSet({"a.txt", "x"})), Kind::Missing);
    if (insideLinksFollowed) {
        EXPECT_EQ(tree->readWholeFile(carSet({"in", "t.txt"})), "T");
    } else {
        EXPECT_EQ(tree->kindOf(carSet({"in", "t.txt"})), Kind::Refused);
    }
    EXPECT_EQ(tree->hostPath(carSet({})), (game / "CARS" / "WVYDH78").string());
}

TEST_P(ConfinedTreeTest, NoNameLeadsOut) {
    struct Case {
        ConfinedTree::Path path;
        Kind kind;
    };
    // A link that leads out or loops is refused, while a ".." is treated as a name that does not
    // exist, even after a real folder such as CARS.
    const std::vector<Case> cases = {
        {carSet({"out", "secret.txt"}), Kind::Refused},
        {carSet({"out"}), Kind::Refused},
        {carSet({"abs"}), Kind::Refused},
        {{"loop"}, Kind::Refused},
        {{".."}, Kind::Missing},
        {{"..", "outside", "secret.txt"}, Kind::Missing},
        {{"CARS", "..", "..", "outside"}, Kind::Missing},
    };
    for (const Case& c : cases) {
        const std::string shown = c.path.back();
        EXPECT_EQ(tree->kindOf(c.path), c.kind) << shown;
        EXPECT_FALSE(tree->readWholeFile(c.path)) << shown;
        EXPECT_FALSE(tree->openForReading(c.path, platform::FileMode::Binary)) << shown;
        EXPECT_FALSE(tree->openForOutput(c.path, false)) << shown;
        EXPECT_FALSE(tree->setReadOnly(c.path, true)) << shown;
        EXPECT_FALSE(tree->attributes(c.path)) << shown;
    }
    for (const ConfinedTree::Path& made :
         {carSet({"out", "new.txt"}), ConfinedTree::Path{"..", "x"}}) {
        EXPECT_FALSE(tree->openForOutput(made, true));
        // Dropping the last name leaves the folder the new file would go in: the link out in the
        // first case, the parent of the root in the second.
        const ConfinedTree::Path folder(made.begin(), made.end() - 1);
        EXPECT_FALSE(tree->newFiles(folder));
        EXPECT_FALSE(tree->makeFolder(made));
        EXPECT_FALSE(tree->rename(carSet({"a.txt"}), made));
    }
    EXPECT_FALSE(tree->removeFile(carSet({"out", "secret.txt"})));
    EXPECT_FALSE(tree->rename(carSet({"out", "secret.txt"}), carSet({"got.txt"})));
    EXPECT_FALSE(tree->removeFolder(carSet({"out"})));  // a link is no folder of the tree
    EXPECT_FALSE(tree->list(carSet({"out"})));
    // A link inside is a name of the tree: deleting it deletes the link alone, where the
    // host follows links inside; Windows refuses it as every reparse point.
    EXPECT_EQ(tree->removeFile(carSet({"abs"})), insideLinksFollowed);
    if (insideLinksFollowed) {
        // is_symlink looks at the name itself without following it, so this tells whether the link
        // is gone, whatever became of its target.
        EXPECT_FALSE(fs::is_symlink(game / "CARS" / "WVYDH78" / "abs"));
    }
    expectOutsideUntouched();
    EXPECT_TRUE(fs::exists(game / "CARS" / "WVYDH78" / "a.txt"));
}

TEST_P(ConfinedTreeTest, ListingsTellWhatEachLinkLeadsTo) {
    const auto entries = tree->list(carSet({}));
    ASSERT_TRUE(entries);
    std::vector<std::pair<std::string, Kind>> seen;
    for (const auto& entry : *entries) {
        // The entries are compared in the order received, so the listing has to come back sorted
        // by name.
        seen.emplace_back(entry.name, entry.kind);
    }
    const Kind in = insideLinksFollowed ? Kind::Folder : Kind::Refused;
    EXPECT_EQ(
        seen,
        (std::vector<std::pair<std::string, Kind>>{
            {"a.txt", Kind::File}, {"abs", Kind::Refused}, {"in", in}, {"out", Kind::Refused}}));
}

// A rename anywhere on the host while a link with ".." is being followed makes the kernel's
// lookup ask to be tried again; the tree must still answer every time.
TEST_P(ConfinedTreeTest, LinksAreFollowedWhileTheHostRenames) {
    if (!insideLinksFollowed) {
        GTEST_SKIP() << "this host follows no link inside the tree";
    }
    const fs::path busy = temp / "busy";
    writeFile(busy / "a", "");
    std::atomic<bool> done{false};
    std::thread renamer([&] {
        // The error code keeps a failed rename from throwing, as an exception leaving the thread
        // would end the whole process.
        std::error_code ignored;
        while (!done) {
            fs::rename(busy / "a", busy / "b", ignored);
            fs::rename(busy / "b", busy / "a", ignored);
        }
    });
    int failures = 0;
    for (int i = 0; i < 3000; ++i) {
        // Failures are counted and checked after the join. An ASSERT in this loop would return
        // with the thread still joinable, and destroying such a thread terminates the program.
        if (tree->kindOf(carSet({"in", "t.txt"})) != Kind::File) {
            ++failures;
        }
    }
    done = true;
    renamer.join();
    EXPECT_EQ(failures, 0);
}

TEST_P(ConfinedTreeTest, FilesAreWrittenChangedAndRemovedInside) {
    {
        // Each File lives in its own block, so the first is gone before the name is opened again.
        // False starts the file and true appends, which gives "one" and then "onetwo".
        platform::File out = tree->openForOutput(carSet({"made.txt"}), false);
        ASSERT_TRUE(out);
        EXPECT_TRUE(out.write("one"));
    }
    {
        platform::File out = tree->openForOutput(carSet({"made.txt"}), true);
        EXPECT_TRUE(out.write("two"));
    }
    EXPECT_EQ(readFile(game / "CARS" / "WVYDH78" / "made.txt"), "onetwo");
    // This file is there before the batch starts and must keep its bytes, so the batch may not use
    // an existing name for its temporary file.
    writeFile(game / "CARS" / "WVYDH78" / "a.$$$", "the player's");
    {
        // The steps depend on their order: the file is written and finished, the batch is flushed,
        // and only then does the new file take the place of a.txt. The folder is synced last so
        // that the sync covers the replacement.
        const auto files = tree->newFiles(carSet({}));
        ASSERT_TRUE(files);
        const auto index = files->create("a.txt", platform::FileMode::Binary);
        ASSERT_TRUE(index);
        EXPECT_TRUE(files->file(*index).write("new A"));
        EXPECT_TRUE(files->finish(*index));
        EXPECT_TRUE(files->flush());
        EXPECT_TRUE(files->putInPlace(*index));
        EXPECT_TRUE(files->syncFolder());
    }
    EXPECT_TRUE(tree->syncFolder(carSet({})));
    EXPECT_EQ(readFile(game / "CARS" / "WVYDH78" / "a.txt"), "new A");
    EXPECT_EQ(readFile(game / "CARS" / "WVYDH78" / "a.$$$"), "the player's");

    EXPECT_TRUE(tree->setReadOnly(carSet({"a.txt"}), true));
    EXPECT_EQ(tree->attributes(carSet({"a.txt"})), platform::attrReadOnly | platform::attrArchive);
    // While marked read-only, the file can be neither removed nor opened for output; the mark is
    // cleared before the rename and removal below.
    EXPECT_FALSE(tree->removeFile(carSet({"a.txt"})));
    EXPECT_FALSE(tree->openForOutput(carSet({"a.txt"}), true));
    EXPECT_TRUE(tree->setReadOnly(carSet({"a.txt"}), false));
    EXPECT_TRUE(tree->rename(carSet({"a.txt"}), {"TRACKS", "b.txt"}));
    EXPECT_FALSE(tree->rename({"TRACKS", "b.txt"}, {"TRACKS", "t.txt"}));  // never replaces
    EXPECT_TRUE(tree->makeFolder({"NEW"}));
    // A folder that already exists makes the call fail instead of counting as made.
    EXPECT_FALSE(tree->makeFolder({"NEW"}));
    EXPECT_TRUE(tree->removeFolder({"NEW"}));
    EXPECT_TRUE(tree->removeFile({"TRACKS", "b.txt"}));
    EXPECT_FALSE(fs::exists(game / "TRACKS" / "b.txt"));
    expectOutsideUntouched();
}

// A plain file is a regular file whose own name is no link; links on the way count only on
// POSIX, and only while they stay inside.
TEST_P(ConfinedTreeTest, APlainFileIsARegularFileWhoseNameIsNoLink) {
    using Refusal = ConfinedTree::PlainFile::Refusal;
    // This link is not in links(), so TearDown does not know of it and the test removes it itself
    // at the end.
    ASSERT_TRUE(testing_support::makeHostLink("a.txt", game / "CARS" / "WVYDH78" / "inner", false));
    testing_support::makeReadOnly(game / "TRACKS" / "t.txt");
    struct Case {
        ConfinedTree::Path path;
        Refusal refusal;
    };
    // The last name and the names before it are judged apart: inner is refused though its target
    // is inside, while a path through "in" opens on POSIX. For the path through "out", POSIX
    // follows the link and reports that it left the tree, where Windows stops at the link.
    const std::vector<Case> cases = {
        {carSet({"a.txt"}), Refusal::None},
        {carSet({"in", "t.txt"}), insideLinksFollowed ? Refusal::None : Refusal::Link},
        {carSet({"inner"}), Refusal::Link},
        {carSet({"abs"}), Refusal::Link},
        {{"loop"}, Refusal::Link},
        {carSet({"out", "secret.txt"}), insideLinksFollowed ? Refusal::Outside : Refusal::Link},
        {carSet({}), Refusal::NotAFile},
        {carSet({"none.txt"}), Refusal::Missing},
    };
    for (const Case& c : cases) {
        const std::string shown = c.path.empty() ? "(root)" : c.path.back();
        ConfinedTree::PlainFile plain = tree->openPlainFile(c.path, platform::FileMode::Binary);
        EXPECT_EQ(plain.refusal, c.refusal) << shown;
        EXPECT_EQ(plain.file.isOpen(), c.refusal == Refusal::None) << shown;
        // Marking must succeed for just those paths that open. It leaves a.txt read-only, and the
        // checks after the loop count on that.
        EXPECT_EQ(tree->setPlainReadOnly(c.path, true), c.refusal == Refusal::None) << shown;
    }
    ConfinedTree::PlainFile plain =
        tree->openPlainFile(carSet({"a.txt"}), platform::FileMode::Text);
    EXPECT_EQ(plain.size, 1u);
    EXPECT_TRUE(plain.readOnly);  // made so above
    char byte = 0;
    EXPECT_EQ(plain.file.read(&byte, 1), 1u);
    EXPECT_EQ(byte, 'A');
    // The mark was set directly on the disk before the loop, so this holds on Windows too, where
    // the path through "in" is refused.
    EXPECT_TRUE(tree->openPlainFile({"TRACKS", "t.txt"}, platform::FileMode::Binary).readOnly);
    EXPECT_TRUE(tree->setPlainReadOnly(carSet({"a.txt"}), false));
    EXPECT_FALSE(isReadOnly(game / "CARS" / "WVYDH78" / "a.txt"));
    testing_support::makeReadOnly(game / "TRACKS" / "t.txt", false);
    testing_support::removeHostLink(game / "CARS" / "WVYDH78" / "inner");
    expectOutsideUntouched();
}

// GoogleTest pairs tests with parameters when the program starts, so the parameterized test
// defined below this line also runs with both resolutions.
INSTANTIATE_TEST_SUITE_P(Resolutions, ConfinedTreeTest,
                         ::testing::Values(ConfinedTree::Resolution::Kernel,
                                           ConfinedTree::Resolution::CheckedWalk),
                         testing_support::PrintedName());

// A name longer than the host's file names cannot be told and is never made, shortened or not.
TEST_P(ConfinedTreeTest, ANameTooLongForTheHostIsNeverMade) {
    // At 300 characters the name is over the 255 that common file systems allow for one name.
    const std::string longName(300, 'n');
    EXPECT_EQ(tree->kindOf(carSet({longName})), Kind::Unknown);
    EXPECT_FALSE(tree->openForOutput(carSet({longName}), false));
    EXPECT_FALSE(tree->makeFolder(carSet({longName})));
    EXPECT_FALSE(tree->rename(carSet({"a.txt"}), carSet({longName})));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(game / "CARS" / "WVYDH78")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // The four names from SetUp are all that may remain: a file under a shortened name would add a
    // fifth, and a rename that went through would take a.txt away.
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "abs", "in", "out"}));
}

TEST(ConfinedTreeOpen, AFolderThatIsNotThereGivesNothing) {
    TempFolder temp;
    EXPECT_FALSE(ConfinedTree::open((temp / "none").string()));
    // A plain file exists but cannot be the root of a tree, so opening it fails as a missing
    // folder does.
    writeFile(temp / "file", "x");
    EXPECT_FALSE(ConfinedTree::open((temp / "file").string()));
}

}  // namespace
