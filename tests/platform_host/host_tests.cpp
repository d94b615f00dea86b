// The host calls every host layer must answer alike: child programs (the command line a child
// gets back word for word, its environment, its folder, its status), the program's own
// folder, the current folder, the clock, files with DOS meaning. Built and run the same on
// POSIX and on Windows.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <io.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/file_times.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/user_folders.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed at its end; the current folder is put back too.
class PlatformHost : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A folder of its own for each run, whoever runs it and however many run at once.
        scratch_.emplace(std::string("host-") + info->name());
        folder_ = scratch_->path();
        // Read before any test body can change the current folder, so TearDown has a place to go
        // back to that outlives the scratch folder.
        saved_ = fs::current_path();
    }
    void TearDown() override {
        // The step out of the scratch folder comes before its removal: some tests end with the
        // current folder inside it, and Windows does not remove a folder that is some process's
        // current folder.
        fs::current_path(saved_);
        scratch_.reset();
    }

    // The helper program that sits beside this test executable. runWith uses the path twice, as
    // the program to start and as the first word of the argument list.
    static std::string child() { return platform::host::besideOwnExecutable(CHILD_NAME); }

    std::string reportPath() const { return (folder_ / "report.txt").string(); }

    // The report's lines that start with `key`, without it (and without a CR, should the
    // host's runtime have added one).
    std::vector<std::string> reported(const std::string& key) const {
        // Binary mode hands over the bytes as the child wrote them; Windows text mode would end
        // the read at a Ctrl-Z. A report that was never written gives an empty list, which is why
        // the tests look at the child's status first.
        std::ifstream in(folder_ / "report.txt", std::ios::binary);
        std::vector<std::string> values;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test. With the key "env=", the line "env=KORVANT_OTHER=1" gives
            // "KORVANT_OTHER=1". A line that is the key alone gives an empty string, so an empty
            // argument still counts as one. A value holding a line feed would be split over two
            // lines and must not be used.
            if (line.rfind(key, 0) == 0) {
                values.push_back(line.substr(key.size()));
            }
        }
        return values;
    }

    // Starts the child with its own path, the report's path and then `words`, waits for it and
    // returns its status. The tests expect 7 of a child that ran, which cannot be mistaken for 0
    // or for the -1 of a child that did not start.
    int runWith(const std::vector<std::string>& words, const platform::host::ChildSetup& setup) {
        std::vector<std::string> arguments{child(), reportPath()};
        arguments.insert(arguments.end(), words.begin(), words.end());
        return platform::host::runChild(child(), arguments, setup);
    }

    // Optional because the folder is named after the running test, which is known only in SetUp,
    // and because TearDown has to choose the moment of its removal.
    std::optional<testing_support::ScratchFolder> scratch_;
    fs::path folder_;
    fs::path saved_;
};

TEST_F(PlatformHost, ChildGetsEveryArgumentBackWordForWord) {
    // Windows hands a child one single command line, so words have to be quoted for the child's
    // runtime to split them again. The empty word vanishes without quotes. A word with a space
    // that ends in a backslash needs that backslash doubled, or it would escape the closing quote.
    // Two backslashes before a quote become five and the quote, while the two in the last word,
    // with no quote after them, stay two.
    const std::vector<std::string> words = {
        "plain",
        "two words",
        "",
        "quote\"inside",
        "trailing backslash\\",
        "c:\\games\\indycar\\",
        "backslashes\\\\\"then quote",
        "\\\\server\\share",
        "tab\there",
        "\xc3\xa9t\xc3\xa9 \xe2\x82\xac",  // "été €": UTF-8 outside any ANSI code page
        "\"",
        "a\\\\b",
    };
    ASSERT_EQ(runWith(words, {}), 7);
    // Comparing the whole lists also catches a word that was lost, split in two or moved.
    EXPECT_EQ(reported("arg="), words);
}

TEST_F(PlatformHost, ChildGetsTheEnvironmentAndFolderGiven) {
    const fs::path start = folder_ / "start";
    fs::create_directory(start);
    const std::vector<std::string> environment = {"KORVANT_MARK=\xc3\xa9t\xc3\xa9",
                                                  "KORVANT_OTHER=1"};
    platform::host::ChildSetup setup;
    // The setup holds only the address of the list, so `environment` has to live until runWith has
    // returned.
    setup.environment = &environment;
    // The child starts in another folder than this program, yet its report must land where
    // reported() looks for it, so the report's path cannot be a relative one.
    setup.workingFolder = start.string();
    ASSERT_EQ(runWith({}, setup), 7);

    const std::vector<std::string> entries = reported("env=");
    for (const std::string& entry : environment) {
        // Asks only that both entries are present; further entries in the child's report do not
        // fail the test.
        EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry;
    }
    const std::vector<std::string> folders = reported("folder=");
    ASSERT_EQ(folders.size(), 1u);
    // Compares the folders themselves and not their spelling, since the host may tell the child's
    // folder by another path, for example with a symbolic link resolved.
    EXPECT_TRUE(fs::equivalent(fs::path(folders[0]), start)) << folders[0];
}

// The host's own number for the file a C stream has open: its HANDLE on Windows, its
// descriptor on POSIX.
std::string hostHandleOf(std::FILE* file) {
#ifdef _WIN32
    // The runtime gives the handle as a signed integer; the cast makes its decimal text free of a
    // minus sign.
    return std::to_string(static_cast<unsigned long long>(::_get_osfhandle(::_fileno(file))));
#else
    return std::to_string(::fileno(file));
#endif
}

// A file the program holds open through the C runtime (inheritable as fopen makes it on both
// hosts) is not the child's: it gets its standard input, output and error and nothing else.
TEST_F(PlatformHost, ChildInheritsNothingButItsStandardStreams) {
    const std::string path = (folder_ / "held.txt").string();
    std::FILE* held = std::fopen(path.c_str(), "wb");
    ASSERT_NE(held, nullptr);
    // Taken while the file is open, and the file stays open until the child has ended. Closed any
    // earlier, the child could not have it in any case and the test would prove nothing.
    const std::string handle = hostHandleOf(held);
    // The path goes along with the number because the same number may belong to something quite
    // different in the child.
    const int status = runWith({"handle=" + handle + "=" + path}, {});
    // Closed before the status is asserted, as a failed ASSERT leaves the test at once and would
    // leave the file open while its folder is being removed.
    std::fclose(held);
    ASSERT_EQ(status, 7);
    EXPECT_EQ(reported("open="), std::vector<std::string>{handle + " no"});
}

TEST_F(PlatformHost, ChildThatCannotStartGivesMinusOne) {
    const std::string missing = (folder_ / "no-such-program").string();
    // The folder exists and only the program is missing. The negative answer keeps a failed start
    // apart from any exit status a child could end with.
    EXPECT_EQ(platform::host::runChild(missing, {missing}), -1);
}

TEST_F(PlatformHost, OwnFolderHoldsTheChildAndThePathFindsIt) {
    const std::string beside = child();
    ASSERT_FALSE(beside.empty());
    EXPECT_TRUE(platform::host::isExecutableFile(beside)) << beside;
    // No child has run in this test, so the report's path names no file yet.
    EXPECT_FALSE(platform::host::isExecutableFile(reportPath()));

    const fs::path own = fs::path(beside).parent_path();
    // The folders to search are passed in as text, here a single one, so the answer can be checked
    // against a known folder. The text of the temporary string lives until the call has returned.
    const std::string found = platform::host::findOnPath(CHILD_STEM, own.string().c_str());
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(fs::equivalent(fs::path(found), fs::path(beside))) << found;
    EXPECT_EQ(platform::host::findOnPath("no-such-program", own.string().c_str()), "");
}

TEST_F(PlatformHost, CurrentFolderTakesAndTellsANameOutsideAscii) {
    const fs::path named = folder_ / fs::path(u8"pist\u00e9s");
    fs::create_directory(named);
    // The same name as `named`, but spelled in UTF-8 bytes: U+00E9 is the two bytes C3 A9. The
    // folder is made through the standard library and entered through the platform layer, so both
    // must agree on the name.
    const std::string text = (folder_.string() + "/pist\xc3\xa9s");
    ASSERT_TRUE(platform::setCurrentFolder(text));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), named));
    // A path built from plain char text is read in the ANSI code page on Windows. Going through
    // char8_t marks the bytes as UTF-8, so the comparison tests the answer and not the code page.
    EXPECT_TRUE(fs::equivalent(fs::path(std::u8string(reinterpret_cast<const char8_t*>(
                                   platform::currentFolder().c_str()))),
                               named));
    EXPECT_FALSE(platform::setCurrentFolder(folder_.string() + "/missing"));
}

TEST_F(PlatformHost, OwnProgramFolderIsTheExecutablesFolder) {
    const std::string own = platform::ownProgramFolder();
    ASSERT_FALSE(own.empty());
    // Simple joining gives the child's path only if the folder's text already ends with its
    // separator; callers can add a file name without one.
    EXPECT_EQ(own + CHILD_NAME, child());
    EXPECT_TRUE(platform::isFolder(own));
}

TEST_F(PlatformHost, MakeFoldersMakesEveryMissingParentOnce) {
    const std::string deep = (folder_ / "a" / "b" / "c").string();
    std::string reason;
    ASSERT_TRUE(platform::makeFolders(deep, reason)) << reason;
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(platform::isFolder(deep));
    // Folders that already exist count as success, so a caller need not look first.
    EXPECT_TRUE(platform::makeFolders(deep, reason)) << "again, where all exist: " << reason;

    std::ofstream(folder_ / "plain") << "x";
    EXPECT_FALSE(platform::isFolder((folder_ / "plain").string()));
    // Emptied so that the text found after the next call must come from that call.
    reason.clear();
    // "plain" is a file, so no folder can be made below it; the failure has to come with a reason.
    EXPECT_FALSE(platform::makeFolders((folder_ / "plain" / "below").string(), reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(platform::makeFolders("", reason));
}

TEST_F(PlatformHost, AbsoluteFolderResolvesAgainstTheCurrentFolder) {
    fs::create_directories(folder_ / "x" / "y");
    // Changed only after both folders exist. The name "y" then means x/y, and "y/.." means x
    // itself. TearDown puts the current folder back.
    fs::current_path(folder_ / "x");
    const std::string absolute = platform::absoluteFolder("y");
    EXPECT_TRUE(fs::path(absolute).is_absolute()) << absolute;
    EXPECT_TRUE(fs::equivalent(absolute, folder_ / "x" / "y")) << absolute;
    EXPECT_TRUE(fs::equivalent(platform::absoluteFolder("y/.."), folder_ / "x"));
}

TEST_F(PlatformHost, FileStampTellsTimeSizeAndIdentity) {
    const std::string first = (folder_ / "first.txt").string();
    const std::string second = (folder_ / "second.txt").string();
    const std::int64_t before = platform::hostTimeNs();
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before its stamp is taken. Binary mode keeps the size at 5 on both hosts.
    std::ofstream(first, std::ios::binary) << "12345";
    std::ofstream(second, std::ios::binary) << "1";
    const std::int64_t after = platform::hostTimeNs();

    const platform::FileStampAnswer stamp = platform::fileStamp(first);
    ASSERT_EQ(stamp.kind, platform::FileStampAnswer::Kind::Found);
    EXPECT_EQ(stamp.stamp.size, 5u);
    // A file system may keep times more coarsely than the clock tells them, so a file written
    // after `before` can carry a slightly earlier time. One granule is allowed on either side.
    EXPECT_GE(stamp.stamp.modifiedNs, before - platform::fileTimeGranularityNs);
    EXPECT_LE(stamp.stamp.modifiedNs, after + platform::fileTimeGranularityNs);

    const platform::FileStampAnswer other = platform::fileStamp(second);
    ASSERT_EQ(other.kind, platform::FileStampAnswer::Kind::Found);
    // Two files in one folder share the device and differ in the inode; the two numbers together
    // tell one file from another.
    EXPECT_NE(other.stamp.inode, stamp.stamp.inode);
    EXPECT_EQ(other.stamp.device, stamp.stamp.device);
    EXPECT_EQ(platform::fileStamp(first).stamp, stamp.stamp) << "unchanged, told again";

    std::ofstream(first, std::ios::binary | std::ios::app) << "678";
    // The size is checked rather than the time, as an append this soon after the first write may
    // fall in the same granule: 5 bytes and 3 more make 8.
    EXPECT_EQ(platform::fileStamp(first).stamp.size, 8u);
    EXPECT_EQ(platform::fileStamp((folder_ / "missing").string()).kind,
              platform::FileStampAnswer::Kind::Missing);
}

TEST_F(PlatformHost, HostTimeAndLocalDateFollowTheSystemClock) {
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // Two seconds are ample for the moment between the two readings, yet a wrong unit or another
    // starting year would miss by far more.
    EXPECT_LT(std::llabs(platform::hostTimeNs() - now), 2'000'000'000LL);
    // Noon UTC on 2023-11-14 is that day in every time zone from UTC-11 to UTC+11.
    EXPECT_EQ(platform::localDate(1699963200), "2023-11-14");
}

TEST_F(PlatformHost, FolderEntriesAreListedInByteOrder) {
    const std::string top = folder_.string();
    ASSERT_TRUE(platform::makeFolder(top + "/races"));
    EXPECT_TRUE(platform::makeFolder(top + "/races")) << "a folder already there counts";
    std::ofstream(folder_ / "KORVANT.INI") << "x";
    std::ofstream(folder_ / fs::path(u8"\u00e9t\u00e9.txt")) << "x";
    std::ofstream(folder_ / "b.txt") << "x";

    const auto names = platform::folderEntries(top);
    ASSERT_TRUE(names.has_value());
    // The order goes by unsigned bytes: K is 4B, b is 62, r is 72 and the first byte of the last
    // name is C3. A comparison without regard to case would put "b.txt" first, and one by signed
    // bytes would put the accented name first.
    const std::vector<std::string> expected = {"KORVANT.INI", "b.txt", "races",
                                               "\xc3\xa9t\xc3\xa9.txt"};
    EXPECT_EQ(*names, expected);
    // An empty folder gives a list with nothing in it, a missing one gives no list at all; callers
    // can tell the two apart.
    EXPECT_EQ(platform::folderEntries(top + "/races"), std::vector<std::string>{});
    EXPECT_FALSE(platform::folderEntries(top + "/missing").has_value());
}

TEST_F(PlatformHost, FoldersAreMadeAndRemovedOnlyWhereTheyMayBe) {
    const std::string top = folder_.string();
    std::ofstream(folder_ / "plain") << "x";
    EXPECT_FALSE(platform::makeFolder(top + "/plain")) << "a file of that name";
    EXPECT_FALSE(platform::isPlainFolder(top + "/plain"));
    EXPECT_FALSE(platform::isPlainFolder(top + "/missing"));

    ASSERT_TRUE(platform::makeFolder(top + "/full"));
    EXPECT_TRUE(platform::isPlainFolder(top + "/full"));
    std::ofstream(folder_ / "full" / "inside") << "x";
    // Removal never takes the contents along: with "inside" in it the folder stays, and the file
    // too. Once that file is gone the same call succeeds, and a further call fails as there is
    // nothing left to remove.
    EXPECT_FALSE(platform::removeEmptyFolder(top + "/full"));
    EXPECT_TRUE(fs::exists(folder_ / "full" / "inside"));
    fs::remove(folder_ / "full" / "inside");
    EXPECT_TRUE(platform::removeEmptyFolder(top + "/full"));
    EXPECT_FALSE(fs::exists(folder_ / "full"));
    EXPECT_FALSE(platform::removeEmptyFolder(top + "/full"));
}

TEST_F(PlatformHost, FileLockIsHeldByOneOpenFileAndItsNoteReadByOthers) {
    const std::string path = (folder_ / "korvant.lck").string();
    platform::FileLock first = platform::FileLock::tryLock(path);
    ASSERT_EQ(first.status(), platform::FileLock::Status::Held);
    ASSERT_TRUE(first.writeNote(platform::processIdText()));

    // Both attempts come from this one process, so the lock has to belong to the open file and not
    // to the process; a lock counted per process would be granted a second time.
    platform::FileLock second = platform::FileLock::tryLock(path);
    EXPECT_EQ(second.status(), platform::FileLock::Status::Busy);
    // The refused object is still of use: the note has to stay readable while another holds the
    // lock, so that the holder can be named.
    EXPECT_EQ(second.readNote(), platform::processIdText()) << "the refused one reads the note";
    EXPECT_FALSE(second.writeNote("other")) << "only the holder writes it";

    ASSERT_TRUE(first.writeNote("7"));
    // The old text must be cut off and not just written over: "7" put over "4312" would otherwise
    // read "7312".
    EXPECT_EQ(second.readNote(), "7") << "a shorter note replaces the longer one whole";

    first.release();
    // `second` still exists here, so a refused attempt must not itself keep the file locked.
    EXPECT_EQ(platform::FileLock::tryLock(path).status(), platform::FileLock::Status::Held);
    EXPECT_EQ(platform::FileLock::tryLock(folder_.string()).status(),
              platform::FileLock::Status::Failed)
        << "a folder is no lock file";
    EXPECT_NE(platform::processIdText().find_first_of("0123456789"), std::string::npos);
}

// The bytes of a file as the host holds them.
std::string hostBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator, so everything up to the end is taken. A
    // file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PlatformHost, FilesKeepDosTextModeAndAnswerForMissingFilesAndFolders) {
    const std::string path = (folder_ / "korvant.ini").string();
    ASSERT_TRUE(platform::writeWholeFile(path, "3\nc:\\indy\n", platform::FileMode::Text));
    EXPECT_EQ(hostBytes(path), "3\r\nc:\\indy\r\n");
    // The text has 10 characters, and each of its 2 line feeds gains a carriage return, which
    // makes 12. The length counts the stored bytes and not the characters written.
    EXPECT_EQ(platform::fileLength(path), 12);

    // The literal is split on purpose: a hexadecimal escape takes every hex digit that follows, so
    // the "af" of "after" would otherwise become part of it.
    std::ofstream(folder_ / "ended.txt", std::ios::binary) << "one\r\ntwo\x1a"
                                                              "after";
    platform::File file = platform::File::open((folder_ / "ended.txt").string(),
                                               platform::OpenKind::Read, platform::FileMode::Text);
    ASSERT_TRUE(file) << file.reason();
    std::string line;
    ASSERT_TRUE(file.readLine(line, 250));
    // The carriage return is dropped and the line feed kept. The last line, "two", comes without a
    // line feed because none was stored, and only the call after it reports the end.
    EXPECT_EQ(line, "one\n");
    ASSERT_TRUE(file.readLine(line, 250));
    EXPECT_EQ(line, "two") << "Ctrl-Z ends the text";
    EXPECT_FALSE(file.readLine(line, 250));
    // wholeFile does no text conversion: the carriage return, the Ctrl-Z and what follows it are
    // all there.
    EXPECT_EQ(platform::wholeFile((folder_ / "ended.txt").string()).bytes(),
              std::string("one\r\ntwo\x1a"
                          "after"));

    const std::string missing = (folder_ / "missing.txt").string();
    // For these three questions a missing file is a plain "no"; opening it below is a failure with
    // ENOENT instead.
    EXPECT_TRUE(platform::fileExists(missing).no());
    EXPECT_TRUE(platform::wholeFile(missing).no());
    EXPECT_TRUE(platform::fileSize(missing).no());
    const platform::File absent =
        platform::File::open(missing, platform::OpenKind::ReadWrite, platform::FileMode::Binary);
    EXPECT_FALSE(absent);
    EXPECT_EQ(absent.error(), ENOENT);

    EXPECT_TRUE(platform::fileExists(folder_.string()).yes());
    // A folder exists but is no file, and each call must say so with the same EISDIR. The hosts
    // differ here by themselves: POSIX lets a folder be opened for reading, so the layer cannot
    // just pass on the host's answer.
    EXPECT_EQ(platform::fileSize(folder_.string()).error(), EISDIR);
    EXPECT_EQ(
        platform::File::open(folder_.string(), platform::OpenKind::Read, platform::FileMode::Binary)
            .error(),
        EISDIR);
    EXPECT_EQ(platform::removeFile(folder_.string()).error(), EISDIR);
}

TEST_F(PlatformHost, ReadOnlyFileRefusesWritesAndRemovalButIsRenamedAndReplacedOnPurpose) {
    const std::string roster = (folder_ / "drivers2.txt").string();
    ASSERT_TRUE(
        platform::writeWholeFile(roster, "old", platform::FileMode::Binary, {.readOnly = true}));
    const auto bits = platform::getAttributes(roster);
    ASSERT_TRUE(bits.has_value());
    // A newly written file carries the archive bit as well as the read-only bit that was asked
    // for.
    EXPECT_EQ(*bits & (platform::attrReadOnly | platform::attrArchive),
              platform::attrReadOnly | platform::attrArchive);

    // Each way of opening for writing has to be refused, the creating one too, and none may empty
    // the file first; the check for "old" below would show it.
    for (const auto kind : {platform::OpenKind::Write, platform::OpenKind::ReadWrite,
                            platform::OpenKind::CreateReadWrite}) {
        const platform::File file = platform::File::open(roster, kind, platform::FileMode::Binary);
        EXPECT_FALSE(file);
        EXPECT_EQ(file.error(), EACCES);
    }
    // POSIX asks for write permission on the folder and not on the file when a file is removed, so
    // this refusal has to come from the layer.
    EXPECT_EQ(platform::removeFile(roster).error(), EACCES);
    EXPECT_EQ(platform::writeWholeFile(roster, "new", platform::FileMode::Binary).error(), EACCES);
    EXPECT_EQ(hostBytes(roster), "old");

    // The two options are separate: overReadOnly permits replacing a read-only file, and readOnly
    // makes the new one read-only again.
    ASSERT_TRUE(platform::writeWholeFile(roster, "new", platform::FileMode::Binary,
                                         {.readOnly = true, .overReadOnly = true}));
    EXPECT_EQ(hostBytes(roster), "new");
    EXPECT_NE(*platform::getAttributes(roster) & platform::attrReadOnly, 0u);

    const std::string spare = (folder_ / "spare.txt").string();
    std::ofstream(spare) << "spare";
    // Without the third argument a read-only target is refused and keeps its contents. With it the
    // source is moved and not copied, so "spare.txt" is gone afterwards.
    EXPECT_EQ(platform::replaceFile(spare, roster).error(), EACCES);
    EXPECT_EQ(hostBytes(roster), "new");
    ASSERT_TRUE(platform::replaceFile(spare, roster, true));
    EXPECT_EQ(hostBytes(roster), "spare");
    EXPECT_FALSE(fs::exists(spare));

    // Set anew so that the rename below does not depend on which attributes the replacement left.
    ASSERT_TRUE(platform::setAttributes(roster, platform::attrReadOnly));
    const std::string renamed = (folder_ / "drivers2.old").string();
    ASSERT_TRUE(platform::renameFile(roster, renamed)) << "a read-only file can be renamed";
    std::ofstream(spare) << "spare";
    // A rename never replaces an existing file, whereas the plain POSIX rename would do so
    // silently. "spare.txt" therefore stays and is the one name in the last listing.
    EXPECT_EQ(platform::renameFile(spare, renamed).error(), EEXIST);
    // The read-only bit has to go first, since removeFile refuses such a file with EACCES.
    ASSERT_TRUE(platform::setAttributes(renamed, 0));
    EXPECT_EQ(*platform::getAttributes(renamed) & platform::attrReadOnly, 0u);
    EXPECT_TRUE(platform::removeFile(renamed));
    EXPECT_TRUE(platform::fileExists(renamed).no());

    const auto names = platform::folderEntries(folder_.string());
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, std::vector<std::string>{"spare.txt"}) << "no temporary file is left";
}

// A child reads a File given as its standard input from the start, wherever the File's own
// reads and writes were: they never move the position of the descriptor itself.
TEST_F(PlatformHost, ChildReadsAFileGivenAsItsInputFromTheStart) {
    platform::File input = platform::File::anonymous();
    ASSERT_TRUE(input.write("y\nsecond\n"));
    ASSERT_TRUE(input.seek(2));
    // Offsets 0 and 1 are "y" and its line feed, so offset 2 is the "s". The File's own position
    // is now 3, while the child must still begin at 0.
    EXPECT_EQ(input.getChar(), 's');
    platform::host::ChildSetup setup;
    // Only the descriptor is handed over, so `input` has to stay open until the child has ended.
    setup.standardInput = input.descriptor();
    EXPECT_EQ(runWith({"stdin"}, setup), 7);
    EXPECT_EQ(reported("stdin="), (std::vector<std::string>{"y", "second"}));
}

TEST_F(PlatformHost, AnonymousFileReadsBackWhatWasWritten) {
    platform::File file = platform::File::anonymous();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file.write("line\n"));
    EXPECT_EQ(file.length(), 5);
    // Reading goes on from the File's position, which stands behind the written text, so it has to
    // go back first.
    ASSERT_TRUE(file.seek(0));
    char bytes[8] = {};
    // Asks for 8 bytes where 5 are left: the end of the file gives a short count.
    EXPECT_EQ(file.read(bytes, sizeof bytes), 5u);
    EXPECT_EQ(std::string(bytes, 5), "line\n");
    EXPECT_TRUE(file.close());
}

TEST_F(PlatformHost, ClockPausesWholeSeconds) {
    platform::SystemClock clock;
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t before = clock.seconds();
    clock.pause(1);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Measured with the steady clock, which setting the system time does not move. The 10 ms below
    // a full second allow for timers that wake a little early; there is no upper limit, as a busy
    // machine may wake late.
    EXPECT_GE(waited, std::chrono::milliseconds(990));
    EXPECT_GE(clock.seconds(), before + 1);
    EXPECT_GT(before, 1700000000);  // seconds since 1970, not since boot
}

}  // namespace
