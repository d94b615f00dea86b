/*
 * Checks that one file is replaced whole or not at all, and that read and close errors reach the
 * caller. Several tests go through a helper that creates, writes and commits in one step, then
 * read the target back and count the folder's entries to catch a leftover temporary. Fault
 * injection has two uses: an ordinal of 1 or more makes that call of the given kind fail, while 0
 * only counts calls. The injection object is made after the files are laid out and must live while
 * the tested calls run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/fault_seam.h"
#include "platform/files.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::FileCall;
using testing_support::readFile;
using testing_support::writeFile;

// Files of the folder other than the ones named: a leftover temporary shows up here.
int entryCount(const fs::path& folder) {
    // Counts each entry directly in the folder, the target included, without going into
    // subfolders; callers compare the result with the number of files they laid out.
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++n;
    }
    return n;
}

// Stops at the first step that fails and returns false; the local file object then goes out of
// scope uncommitted, which drops the new data. Text mode matters to callers that pass line ends:
// each "\n" is stored as "\r\n".
bool writeWhole(const std::string& path, std::string_view text,
                platform::NewFile::CommitOptions options = {}) {
    platform::NewFile file = platform::NewFile::create(path, platform::FileMode::Text);
    return file && file.write(text) && file.commit(options);
}

TEST(PlatformNewFile, ReplacesTheTargetWholeInTextMode) {
    testing_support::TempFolder folder;
    writeFile(folder / "korvant.pts", "old\r\n");
    ASSERT_TRUE(writeWhole("korvant.pts", "new\nlines\n"));
    // Ten characters went in and twelve bytes are stored, one "\r" for each of the two line ends.
    EXPECT_EQ(readFile(folder / "korvant.pts"), "new\r\nlines\r\n");
    EXPECT_EQ(entryCount(folder.path()), 1);
    ASSERT_TRUE(writeWhole("fresh.stn", "x\n"));  // a new name is created too
    EXPECT_EQ(readFile(folder / "fresh.stn"), "x\r\n");
}

TEST(PlatformNewFile, DroppedWithoutCommitLeavesTheTarget) {
    testing_support::TempFolder folder;
    writeFile(folder / "a.txt", "old");
    {
        // The scope ends with data written but no commit, so the destructor alone has to remove
        // the temporary.
        platform::NewFile file = platform::NewFile::create("a.txt", platform::FileMode::Binary);
        ASSERT_TRUE(file.write("half"));
    }
    EXPECT_EQ(readFile(folder / "a.txt"), "old");
    EXPECT_EQ(entryCount(folder.path()), 1);
}

// A failure at any step of a rewrite keeps the old file, leaves no temporary file behind and
// is reported.
TEST(PlatformNewFile, EveryFailingStepKeepsTheOldFile) {
    // FolderSync belongs here too: even when flushing the folder fails, the name must hold the old
    // bytes and no extra entry may stay.
    const FileCall steps[] = {FileCall::Open, FileCall::Write,     FileCall::Attributes,
                              FileCall::Sync, FileCall::Close,     FileCall::Rename,
                              FileCall::Stat, FileCall::FolderSync};
    for (FileCall step : steps) {
        testing_support::TempFolder folder;
        writeFile(folder / "a.txt", "old");
        platform::FaultInjection fault(step, 1);
        EXPECT_FALSE(writeWhole("a.txt", "new")) << static_cast<int>(step);
        // Shows that the refusal came from the injected failure and not from some other cause.
        EXPECT_TRUE(fault.fired());
        EXPECT_EQ(readFile(folder / "a.txt"), "old") << static_cast<int>(step);
        EXPECT_EQ(entryCount(folder.path()), 1) << static_cast<int>(step);
    }
}

// A question about the target that cannot be answered is no missing target: were it taken for
// one, the read-only check, the data's flush and the old file's second name would be skipped
// and the old file replaced. Each such question of a rewrite and of a replace fails the step
// and keeps the old file as it was.
TEST(PlatformNewFile, AFailedQuestionAboutTheTargetIsNoMissingTarget) {
    struct Case {
        const char* name;
        bool readOnly;
        std::function<platform::FileStatus()> step;
    };
    const Case cases[] = {
        {"rewrite", false,
         [] { return platform::writeWholeFile("a.txt", "new", platform::FileMode::Binary); }},
        {"rewrite of a read-only file", true,
         [] { return platform::writeWholeFile("a.txt", "new", platform::FileMode::Binary); }},
        {"replace", false, [] { return platform::replaceFile("b.tmp", "a.txt"); }},
        {"replace of a read-only file", true,
         [] { return platform::replaceFile("b.tmp", "a.txt"); }},
    };
    for (const Case& c : cases) {
        // Lays out both files for every case, though the rewrites don't use "b.tmp", so that the
        // expected entry count is 2 throughout.
        const auto lay = [&c](const testing_support::TempFolder& folder) {
            writeFile(folder / "a.txt", "old");
            writeFile(folder / "b.tmp", "new");
            if (c.readOnly) {
                testing_support::makeReadOnly(folder / "a.txt");
            }
        };
        // The number of questions is measured in a run without faults instead of written down, so
        // the loop below still covers each one when the steps of a rewrite or replace change.
        long questions = 0;
        {
            testing_support::TempFolder folder;
            lay(folder);
            const platform::FaultInjection counting(FileCall::Stat, 0);
            // The result is ignored: a read-only target may be refused, and the questions asked up
            // to that point are the ones to fail later.
            c.step();
            questions = counting.count(FileCall::Stat);
        }
        // With a count of 0 the loop below would not run and the case would pass without testing
        // anything.
        ASSERT_GT(questions, 0) << c.name;
        // Ordinals start at 1: with three questions, n is 1, 2 and 3, each in a fresh folder so
        // that no run sees what another left.
        for (long n = 1; n <= questions; ++n) {
            testing_support::TempFolder folder;
            lay(folder);
            const platform::FaultInjection fault(FileCall::Stat, n);
            const platform::FileStatus status = c.step();
            EXPECT_TRUE(fault.fired()) << c.name << " " << n;
            // Failing is not enough, since a read-only target can be refused anyway; EIO shows
            // that the unanswered question itself was reported.
            EXPECT_EQ(status.error(), EIO) << c.name << " " << n;
            EXPECT_EQ(readFile(folder / "a.txt"), "old") << c.name << " " << n;
            EXPECT_EQ(testing_support::isReadOnly(folder / "a.txt"), c.readOnly)
                << c.name << " " << n;
            // "a.txt" and "b.tmp": a failed replace keeps its source as well, and leaves no second
            // name of the old file.
            EXPECT_EQ(entryCount(folder.path()), 2) << c.name << " " << n;
        }
    }
}

TEST(PlatformNewFile, ReadOnlyTargetsAndTheReadOnlyAttribute) {
    testing_support::TempFolder folder;
    writeFile(folder / "drivers2.txt", "old");
    testing_support::makeReadOnly(folder / "drivers2.txt");
    // With default options a read-only target is refused.
    EXPECT_FALSE(writeWhole("drivers2.txt", "new"));
    EXPECT_EQ(readFile(folder / "drivers2.txt"), "old");
    ASSERT_TRUE(writeWhole("drivers2.txt", "new", {.readOnly = true, .overReadOnly = true}));
    EXPECT_EQ(readFile(folder / "drivers2.txt"), "new");
    EXPECT_TRUE(testing_support::isReadOnly(folder / "drivers2.txt"));
    // The attribute comes from the options, not from the replaced file: the target is read-only
    // here and ends up writable.
    ASSERT_TRUE(writeWhole("drivers2.txt", "newer", {.readOnly = false, .overReadOnly = true}));
    EXPECT_FALSE(testing_support::isReadOnly(folder / "drivers2.txt"));
}

TEST(PlatformFile, AReadErrorIsNotTheEndOfTheFile) {
    testing_support::TempFolder folder;
    writeFile(folder / "lines.txt", "one\r\ntwo\r\n");
    platform::File file =
        platform::File::open("lines.txt", platform::OpenKind::Read, platform::FileMode::Text);
    ASSERT_TRUE(file);
    platform::FaultInjection fault(FileCall::Read, 1);
    std::string line;
    EXPECT_FALSE(file.readLine(line, 250));
    EXPECT_TRUE(file.readFailed());
    // A failed read also counts as the end, so a loop that runs until atEnd stops; only readFailed
    // tells a broken read from a file read through.
    EXPECT_TRUE(file.atEnd());
}

TEST(PlatformFile, CloseReportsAFailure) {
    testing_support::TempFolder folder;
    platform::File file =
        platform::File::open("a.bin", platform::OpenKind::Write, platform::FileMode::Binary);
    ASSERT_TRUE(file.write("x"));
    platform::FaultInjection fault(FileCall::Close, 1);
    EXPECT_FALSE(file.close());
    // The file counts as closed even though close failed, so the failure is reported by that one
    // call.
    EXPECT_FALSE(file.isOpen());
}

}  // namespace

namespace {

// A new file that replaces nothing may skip the flush; one that replaces a file never does.
TEST(PlatformNewFile, OnlyAFileThatReplacesAnotherMustWaitForTheDisk) {
    testing_support::TempFolder folder;
    writeFile(folder / "old.tga", "old");
    struct Case {
        const char* name;
        bool flushWhenNew;
        long syncs;
    };
    // "new.tga" replaces nothing and asks for no flush: 0. "new2.tga" asks for one: 1. "old.tga"
    // exists, so it is flushed though flushWhenNew is false: 1. Each new name may appear only
    // once, because after its first write it would be a file being replaced.
    const Case cases[] = {{"new.tga", false, 0}, {"new2.tga", true, 1}, {"old.tga", false, 1}};
    for (const Case& c : cases) {
        platform::FaultInjection counting(FileCall::Sync, 0);
        EXPECT_TRUE(writeWhole(c.name, "bytes", {.flushWhenNew = c.flushWhenNew}));
        EXPECT_EQ(counting.count(FileCall::Sync), c.syncs) << c.name;
        EXPECT_EQ(readFile(folder / c.name), "bytes");
    }
}

}  // namespace
