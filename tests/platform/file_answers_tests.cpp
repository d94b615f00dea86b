// The three answers of a question to the file system, and the reasons of failed operations.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/fault_seam.h"
#include "platform/files.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::FileCall;
using platform::Found;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// One row of the table below: a query and the file-system call whose failure leaves it without an
// answer. `ask` returns the common FileAnswer, so the rows compare found(), error() and reason(),
// but not the size or contents a query may also carry.
struct Question {
    const char* name;
    FileCall failingCall;  // the seam's kind that makes it unanswerable
    std::function<platform::FileAnswer(const std::string&)> ask;
};

// wholeFile has three rows because it goes through three calls that can fail: open, fstat and
// read. A query that comes to depend on a further call needs a row for it, or that failure goes
// untested here.
const Question questions[] = {
    {"fileExists", FileCall::Stat, [](const std::string& p) { return platform::fileExists(p); }},
    {"fileSize", FileCall::Stat, [](const std::string& p) { return platform::fileSize(p); }},
    {"attributesOf", FileCall::Stat,
     [](const std::string& p) { return platform::attributesOf(p); }},
    {"wholeFile (open)", FileCall::Open,
     [](const std::string& p) { return platform::wholeFile(p); }},
    {"wholeFile (read)", FileCall::Read,
     [](const std::string& p) { return platform::wholeFile(p); }},
    {"wholeFile (fstat)", FileCall::Fstat,
     [](const std::string& p) { return platform::wholeFile(p); }},
};

class FileAnswers : public ::testing::Test {
protected:
    // Files written at temp / "korvant.ini" are asked for as plain "korvant.ini", so the tests
    // rely on the temporary folder being the current folder while it lives.
    TempFolder temp;
    void SetUp() override {
        // Seven bytes: Q, 0x05 and the five of "a.exe". The literal is split because a hex escape
        // takes in as many hex digits as follow it: "\x05a.exe" would begin with the single byte
        // 0x5a.
        writeFile(temp / "korvant.ini",
                  "Q\x05"
                  "a.exe");
        fs::create_directory(temp / "races");
    }
};

TEST_F(FileAnswers, YesNoAndCouldNotBeTold) {
    struct Case {
        const char* path;
        Found expected;
        int error;
    };
    const Case cases[] = {
        {"korvant.ini", Found::Yes, 0},
        {"KORVANT.INI", Found::Yes, 0},        // names match without regard to case
        {"missing.ini", Found::No, 0},         // ENOENT
        {"korvant.ini\\inner", Found::No, 0},  // ENOTDIR: a file is no folder
        {"nofolder\\korvant.ini", Found::No, 0},
    };
    for (const Question& question : questions) {
        // Four rows remain, so the five cases make twenty questions.
        if (question.failingCall != FileCall::Stat && question.failingCall != FileCall::Open) {
            continue;  // the same answers as the open row
        }
        for (const Case& c : cases) {
            const platform::FileAnswer answer = question.ask(c.path);
            EXPECT_EQ(answer.found(), c.expected) << question.name << " " << c.path;
            EXPECT_EQ(answer.error(), c.error) << question.name << " " << c.path;
        }
    }
}

TEST_F(FileAnswers, AFailingCallIsNeverAMissingFile) {
    for (const Question& question : questions) {
        // Made anew for each row, before the question is asked, so that each query meets its own
        // failing call.
        const platform::FaultInjection fault(question.failingCall, 1);
        const platform::FileAnswer answer = question.ask("korvant.ini");
        // If this fails along with the checks below it, the query no longer goes through the call
        // named in its row.
        EXPECT_TRUE(fault.fired()) << question.name;
        EXPECT_TRUE(answer.unknown()) << question.name;
        EXPECT_EQ(answer.error(), EIO) << question.name;
        EXPECT_EQ(answer.reason(), "Input/output error") << question.name;
    }
}

TEST_F(FileAnswers, WhatTheAnswersHold) {
    const platform::FileSize size = platform::fileSize("korvant.ini");
    ASSERT_TRUE(size.yes());
    EXPECT_EQ(size.bytes(), 7);
    const platform::FileContents contents = platform::wholeFile("korvant.ini");
    ASSERT_TRUE(contents.yes());
    EXPECT_EQ(contents.bytes(),
              "Q\x05"
              "a.exe");
    // A folder exists but has no length and no contents of a file.
    EXPECT_TRUE(platform::fileExists("races").yes());
    EXPECT_EQ(platform::fileSize("races").error(), EISDIR);
    EXPECT_EQ(platform::wholeFile("races").error(), EISDIR);
    // The old entry points answer yes or "not yes".
    EXPECT_TRUE(platform::exists("korvant.ini"));
    EXPECT_EQ(platform::fileLength("races"), -1);
    // Declared only here because it lives until the end of the test and would otherwise hit an
    // earlier Stat question.
    const platform::FaultInjection fault(FileCall::Stat, 1);
    // -1 stands for a folder and for a failed call alike, so a caller that needs the reason has to
    // ask fileSize().
    EXPECT_EQ(platform::fileLength("korvant.ini"), -1);
}

TEST_F(FileAnswers, AnOpenFileTellsWhyItFailed) {
    platform::File missing =
        platform::File::open("missing.ini", platform::OpenKind::Read, platform::FileMode::Binary);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error(), ENOENT);
    platform::File folder =
        platform::File::open("races", platform::OpenKind::Read, platform::FileMode::Binary);
    EXPECT_EQ(folder.error(), EISDIR);
    // Only opening for writing is refused from here on; the plain Read open further down still
    // succeeds on the same file.
    testing_support::makeReadOnly(temp / "korvant.ini");
    platform::File readOnly = platform::File::open("korvant.ini", platform::OpenKind::ReadWrite,
                                                   platform::FileMode::Binary);
    EXPECT_EQ(readOnly.error(), EACCES);

    platform::File file =
        platform::File::open("korvant.ini", platform::OpenKind::Read, platform::FileMode::Binary);
    ASSERT_TRUE(file);
    EXPECT_EQ(file.error(), 0);
    {
        const platform::FaultInjection fault(FileCall::Fstat, 1);
        const platform::FileSize size = file.size();
        EXPECT_TRUE(size.unknown());
        EXPECT_EQ(file.length(), 7);  // the fault was one call only
    }
    {
        // read() returns 0 at the end of a file as well as on a failure. readFailed() and error()
        // are what tell the two apart.
        const platform::FaultInjection fault(FileCall::Read, 1);
        char byte = 0;
        EXPECT_EQ(file.read(&byte, 1), 0u);
        EXPECT_TRUE(file.readFailed());
        EXPECT_EQ(file.error(), EIO);
    }
}

TEST_F(FileAnswers, OperationsCarryTheReasonOfTheirFailure) {
    EXPECT_EQ(platform::removeFile("missing.ini").error(), ENOENT);
    EXPECT_EQ(platform::removeFile("races").error(), EISDIR);
    // The target is a folder, yet the reason is EEXIST: a taken name is refused whatever holds it.
    EXPECT_EQ(platform::renameFile("korvant.ini", "races").error(), EEXIST);
    EXPECT_EQ(platform::replaceFile("missing.ini", "korvant.ini").error(), ENOENT);
    // Comes after the rename and replace checks, so that those fail for the reasons given there
    // and not because the file is read-only.
    testing_support::makeReadOnly(temp / "korvant.ini");
    EXPECT_EQ(platform::removeFile("korvant.ini").error(), EACCES);
    const platform::FileStatus status =
        platform::writeWholeFile("korvant.ini", "new", platform::FileMode::Binary);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.error(), EACCES);
    EXPECT_EQ(status.reason(), "Permission denied");
    // The refusal has to come before the file is emptied, or the old bytes would be lost with
    // nothing written in their place.
    EXPECT_EQ(readFile(temp / "korvant.ini"),
              "Q\x05"
              "a.exe");
}

// The folder cannot be put on disk after a rename: the failure is reported and the names are
// as they were before it, with the old file's bytes and no temporary file left.
TEST_F(FileAnswers, AFailedFolderSyncUndoesTheRename) {
    {
        // The block ends the fault before the checks below look at the disk.
        const platform::FaultInjection fault(FileCall::FolderSync, 1);
        const platform::FileStatus status =
            platform::writeWholeFile("korvant.ini", "new", platform::FileMode::Binary);
        EXPECT_TRUE(fault.fired());
        EXPECT_EQ(status.error(), EIO);
    }
    EXPECT_EQ(readFile(temp / "korvant.ini"),
              "Q\x05"
              "a.exe");
    {
        const platform::FaultInjection fault(FileCall::FolderSync, 1);
        EXPECT_FALSE(platform::writeWholeFile("fresh.stn", "new", platform::FileMode::Binary));
    }
    // There was no older file to put back, so undoing the rename means that the new name is gone.
    EXPECT_FALSE(fs::exists(temp / "fresh.stn"));
    writeFile(temp / "korvant.tmp", "merged");
    {
        const platform::FaultInjection fault(FileCall::FolderSync, 1);
        EXPECT_EQ(platform::replaceFile("korvant.tmp", "korvant.ini").error(), EIO);
    }
    EXPECT_EQ(readFile(temp / "korvant.ini"),
              "Q\x05"
              "a.exe");
    // The source has its name and bytes back too, so the caller still holds the merged data and
    // can try again.
    EXPECT_EQ(readFile(temp / "korvant.tmp"), "merged");
    // A temporary file left behind by one of the three failures would make the count four.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 3);  // korvant.ini, korvant.tmp, races
}

// A NewFile that failed says why, and has not renamed anything.
TEST_F(FileAnswers, ANewFileTellsWhyItFailed) {
    platform::NewFile inMissingFolder =
        platform::NewFile::create("nofolder\\a.txt", platform::FileMode::Binary);
    EXPECT_FALSE(inMissingFolder);
    EXPECT_EQ(inMissingFolder.error(), ENOENT);
    platform::NewFile file = platform::NewFile::create("a.txt", platform::FileMode::Binary);
    ASSERT_TRUE(file.write("x"));
    // Set after create() and write(), so that the failure falls inside commit(). The close comes
    // before the rename there, and a failed close stops short of it.
    const platform::FaultInjection fault(FileCall::Close, 1);
    EXPECT_EQ(file.commit().error(), EIO);
    EXPECT_FALSE(file.renamed());
    EXPECT_FALSE(fs::exists(temp / "a.txt"));
}

}  // namespace
