/*
 * Checks the platform file layer against real files in a temporary folder. Most tests prepare or
 * inspect the disk with the testkit helpers, which see raw bytes, and go through the platform
 * calls for the other half, so a translation mistake can't cancel itself out. They cover DOS text
 * mode with its raw offsets, switching between reading and writing, open kinds, read-only files,
 * and names matched without regard to case. Tests that read back what they wrote often put the
 * File in an inner block, so that it is closed before the disk is inspected.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/scratch_folder.h"

namespace {

using platform::File;
using platform::FileMode;
using platform::OpenKind;
using testing_support::isReadOnly;
using testing_support::makeReadOnly;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// Reads on from the current position until read() gives 0. A failed read gives 0 as well, so a
// failure shows up here as a text that is too short.
std::string readAll(File& file) {
    std::string text;
    char block[100];
    while (const std::size_t got = file.read(block, sizeof block)) {
        text.append(block, got);
    }
    return text;
}

std::string readThrough(const char* path, FileMode mode) {
    File file = File::open(path, OpenKind::Read, mode);
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns a string. If the open failed, reading the closed File adds nothing and
    // the result is empty.
    EXPECT_TRUE(file.isOpen()) << path;
    return readAll(file);
}

// The names of a folder's entries as the host spells them.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives entries in no set order; sorting lets the tests compare whole
    // lists.
    std::sort(names.begin(), names.end());
    return names;
}

class PlatformFiles : public ::testing::Test {
protected:
    TempFolder temp;
};

TEST_F(PlatformFiles, TextReadDropsCarriageReturnsAndEndsAtCtrlZ) {
    // Split after the Ctrl-Z because the "a" of "after" is a hex digit and would become part of
    // the escape.
    writeFile(temp / "a.txt",
              "one\r\ntwo\r\r\nthree\x1a"
              "after");
    File file = File::open("a.txt", OpenKind::Read, FileMode::Text);
    ASSERT_TRUE(file);
    // "two\r\r\n" comes out as "two\n": a CR is dropped wherever it stands, not just the one
    // before a line feed.
    EXPECT_EQ(readAll(file), "one\ntwo\nthree");
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(file.getChar(), -1);
    // Raw bytes count, dropped ones included: 5 for "one\r\n", 6 for "two\r\r\n" and 5 for "three"
    // make 16.
    EXPECT_EQ(file.tell(), 16);  // on the Ctrl-Z
    // Binary mode sees every byte.
    EXPECT_EQ(readThrough("a.txt", FileMode::Binary),
              "one\r\ntwo\r\r\nthree\x1a"
              "after");
}

// A long text with carriage returns, CR LF pairs and runs of them at every distance from any
// block boundary, then a Ctrl-Z and bytes after it.
std::string longDosText() {
    std::string text;
    // Line lengths go through 0 to 36 and the endings take turns, so the line ends keep shifting
    // against any block size. The first rounds give "\r\n", "b\n", "cc\r\r" and "ddd\r\n"; the
    // third leaves a run of CRs with no line feed of its own.
    for (int i = 0; text.size() < 70000; ++i) {
        text += std::string(static_cast<std::size_t>(i % 37), 'a' + static_cast<char>(i % 26));
        text += (i % 3 == 0) ? "\r\n" : (i % 3 == 1) ? "\n" : "\r\r";
    }
    return text + "end\x1a" + "not text\r\n";
}

// The text DOS text mode reads from `raw`: every CR dropped, the end at the first Ctrl-Z.
std::string dosTextOf(const std::string& raw) {
    std::string text;
    // Works byte by byte, with no blocks to get wrong, which makes it a fair yardstick for the
    // buffered reads. Without a Ctrl-Z, find() gives npos and substr() takes the whole text.
    // "a\r\nb" followed by a Ctrl-Z and "c" gives "a\nb".
    for (const char c : raw.substr(0, raw.find('\x1a'))) {
        if (c != '\r') {
            text += c;
        }
    }
    return text;
}

TEST_F(PlatformFiles, TextReadsGiveTheSameTextInEveryBlockSize) {
    const std::string raw = longDosText();
    writeFile(temp / "long.txt", raw);
    const std::string expected = dosTextOf(raw);
    // The raw offset where each way of reading has to stop, however far the layer has read ahead
    // of it.
    const std::int64_t ctrlZAt = static_cast<std::int64_t>(raw.find('\x1a'));
    // From single bytes to more than the whole file, with odd sizes among them, so that a CR or
    // the Ctrl-Z falls first, last and in the middle of a block.
    for (const std::size_t block : {1u, 7u, 4096u, 8192u, 16385u, 100000u}) {
        File file = File::open("long.txt", OpenKind::Read, FileMode::Text);
        ASSERT_TRUE(file);
        std::string text(block, '\0');
        std::string got;
        while (const std::size_t n = file.read(text.data(), block)) {
            got.append(text, 0, n);
        }
        EXPECT_EQ(got, expected) << "blocks of " << block;
        EXPECT_TRUE(file.atEnd());
        EXPECT_EQ(file.tell(), ctrlZAt) << "blocks of " << block;
    }
    // readLine() gives at most bufferSize - 1 characters, as fgets does, so 2 is the smallest size
    // that moves forward: one character a call.
    for (const std::size_t bufferSize : {2u, 9u, 250u}) {
        File file = File::open("long.txt", OpenKind::Read, FileMode::Text);
        std::string line;
        std::string got;
        while (file.readLine(line, bufferSize)) {
            EXPECT_LE(line.size(), bufferSize - 1);
            const std::size_t lineFeed = line.find('\n');
            // A line feed ends the piece it is in, so it may be missing from a split line but
            // can't stand in the middle.
            EXPECT_TRUE(lineFeed == std::string::npos || lineFeed == line.size() - 1) << line;
            got += line;
        }
        EXPECT_EQ(got, expected) << "lines of " << bufferSize;
        EXPECT_EQ(file.tell(), ctrlZAt);
    }
    File byChar = File::open("long.txt", OpenKind::Read, FileMode::Text);
    std::string got;
    // The result stays an int until it has been tested, as -1 has to remain distinct from a byte
    // of value 0xff.
    for (int c = 0; (c = byChar.getChar()) >= 0;) {
        got += static_cast<char>(c);
    }
    EXPECT_EQ(got, expected);
}

TEST_F(PlatformFiles, BinaryLinesKeepEveryByte) {
    // The last line is 20001 bytes long. At no more than 249 a call it takes at least 81 calls, so
    // the loop below also shows that split pieces join without loss.
    writeFile(temp / "raw.bin", std::string("a\r\nb\x1a\r\n") + std::string(20000, 'x') + "\n");
    File file = File::open("raw.bin", OpenKind::Read, FileMode::Binary);
    std::string line;
    ASSERT_TRUE(file.readLine(line, 250));
    EXPECT_EQ(line, "a\r\n");
    ASSERT_TRUE(file.readLine(line, 250));
    EXPECT_EQ(line, "b\x1a\r\n");
    std::string rest;
    while (file.readLine(line, 250)) {
        rest += line;
    }
    EXPECT_EQ(rest, std::string(20000, 'x') + "\n");
}

TEST_F(PlatformFiles, TextWriteTurnsLineFeedsIntoCrLf) {
    {
        File file = File::open("out.txt", OpenKind::Write, FileMode::Text);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file.write("one\ntwo\n"));
        // A CR already in the text is written as it is and the line feed still gets its own, so
        // "cr\r\n" becomes "cr\r\r\n" on disk.
        EXPECT_TRUE(file.write("cr\r\n"));
        // The worst case for growth: each byte turns into two, 10000 into 20000.
        EXPECT_TRUE(file.write(std::string(10000, '\n')));
    }
    std::string expected = "one\r\ntwo\r\ncr\r\r\n";
    for (int i = 0; i < 10000; ++i) {
        expected += "\r\n";
    }
    EXPECT_EQ(readFile(temp / "out.txt"), expected);
}

TEST_F(PlatformFiles, LongTextWritesTurnEveryLineFeedIntoCrLf) {
    std::string text;
    for (int i = 0; text.size() < 50000; ++i) {
        // Lines of 0 to 300 letters put the line feeds at many different offsets within the
        // output.
        text += std::string(static_cast<std::size_t>(i % 301), 'q') + "\n";
    }
    text += std::string(20000, 'z');  // a run longer than any chunk, without a line feed
    {
        File file = File::open("long.txt", OpenKind::Write, FileMode::Text);
        ASSERT_TRUE(file.write(text));
    }
    std::string expected;
    for (const char c : text) {
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(readFile(temp / "long.txt"), expected);
}

TEST_F(PlatformFiles, ReadLineKeepsTheLineFeedAndSplitsLongLines) {
    writeFile(temp / "lines.txt", "short\r\nthis line is longer\r\nlast");
    File file = File::open("lines.txt", OpenKind::Read, FileMode::Text);
    ASSERT_TRUE(file);
    std::string line;
    // A buffer of 8 gives pieces of up to 7 characters. "this line is longer\n" has 20, which
    // split into 7, 7 and 6; the last piece of the file has no line feed and still counts as a
    // line.
    const char* expected[] = {"short\n", "this li", "ne is l", "onger\n", "last"};
    for (const char* piece : expected) {
        ASSERT_TRUE(file.readLine(line, 8));
        EXPECT_EQ(line, piece);
    }
    EXPECT_FALSE(file.readLine(line, 8));
    // A call that finds nothing more also empties the string, so the last piece can't be taken for
    // a new one.
    EXPECT_EQ(line, "");
    EXPECT_TRUE(file.atEnd());
}

TEST_F(PlatformFiles, ReadLineOfAnEmptyFileGivesNothing) {
    writeFile(temp / "empty.txt", "");
    File file = File::open("empty.txt", OpenKind::Read, FileMode::Text);
    ASSERT_TRUE(file);
    std::string line = "stale";
    EXPECT_FALSE(file.readLine(line, 250));
    EXPECT_EQ(line, "");
}

TEST_F(PlatformFiles, BinaryRoundTripIsByteForByte) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
        // 7 and 256 share no factor, so each run of 256 bytes holds every byte value once. That
        // includes CR, LF and Ctrl-Z, which text mode would change or stop at.
        bytes += static_cast<char>((i * 7) % 256);
    }
    {
        File file = File::open("data.bin", OpenKind::Write, FileMode::Binary);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file.write(bytes));
    }
    EXPECT_EQ(readFile(temp / "data.bin"), bytes);
    File file = File::open("data.bin", OpenKind::Read, FileMode::Binary);
    ASSERT_TRUE(file);
    EXPECT_EQ(file.length(), 20000);
    // Byte reads and block reads mixed keep the order.
    EXPECT_EQ(file.getChar(), 0);
    EXPECT_EQ(file.getChar(), 7);
    std::string rest(bytes.size(), '\0');
    // Asks for 20000 bytes with 19998 left: the count returned is what was there, not what was
    // asked for.
    EXPECT_EQ(file.read(rest.data(), rest.size()), bytes.size() - 2);
    rest.resize(bytes.size() - 2);
    EXPECT_EQ(rest, bytes.substr(2));
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(file.tell(), 20000);
}

// The bytes go from "0123456789" to "012AB56789", then "012AB567Z9", and last "012AB567Z9!". Reads
// and writes follow each other here without a seek between them, which C streams do not allow in
// general, so the layer has to keep one true position for both.
TEST_F(PlatformFiles, ReadWritePatchesInPlace) {
    writeFile(temp / "save.bin", "0123456789");
    {
        File file = File::open("save.bin", OpenKind::ReadWrite, FileMode::Binary);
        ASSERT_TRUE(file);
        char head[3];
        ASSERT_EQ(file.read(head, 3), 3u);
        EXPECT_EQ(file.tell(), 3);
        EXPECT_TRUE(file.write("AB"));  // right after what was read, not after the read-ahead
        EXPECT_EQ(file.tell(), 5);
        EXPECT_EQ(file.getChar(), '5');
        ASSERT_TRUE(file.seek(8));
        EXPECT_TRUE(file.write("Z"));
        ASSERT_TRUE(file.seek(0));
        EXPECT_EQ(readAll(file), "012AB567Z9");
        EXPECT_TRUE(file.write("!"));  // at the end: the file grows
        // The byte just written counts although the file is still open.
        EXPECT_EQ(file.length(), 11);
    }
    EXPECT_EQ(readFile(temp / "save.bin"), "012AB567Z9!");
}

TEST_F(PlatformFiles, TextModePositionsAreRawOffsets) {
    writeFile(temp / "t.txt", "ab\r\ncd\r\nef");
    File file = File::open("t.txt", OpenKind::ReadWrite, FileMode::Text);
    ASSERT_TRUE(file);
    std::string line;
    ASSERT_TRUE(file.readLine(line, 250));
    EXPECT_EQ(file.tell(), 4);
    // "XY\n" grows to "XY\r\n" and exactly covers the old line, moving the position from 4 to 8. A
    // patch of another raw length would leave part of the old line or run into "ef".
    EXPECT_TRUE(file.write("XY\n"));  // four raw bytes over "cd\r\n"
    EXPECT_EQ(file.tell(), 8);
    ASSERT_TRUE(file.seek(0));
    EXPECT_EQ(readAll(file), "ab\nXY\nef");
    // Read while the File is still open: after the seek and the reads, the patch is already in the
    // file for others to see.
    EXPECT_EQ(readFile(temp / "t.txt"), "ab\r\nXY\r\nef");
}

TEST_F(PlatformFiles, OpenKindsCreateEmptyOrRequireTheFile) {
    EXPECT_FALSE(File::open("missing.txt", OpenKind::Read, FileMode::Text));
    EXPECT_FALSE(File::open("missing.txt", OpenKind::ReadWrite, FileMode::Binary));
    // The failed opens above must not have left an empty file behind.
    EXPECT_FALSE(platform::exists("missing.txt"));

    writeFile(temp / "w.txt", "old contents");
    // The File is a temporary, closed at the end of this statement. Opening for writing was enough
    // to empty the file, with no write at all.
    EXPECT_TRUE(File::open("w.txt", OpenKind::Write, FileMode::Text));
    EXPECT_EQ(readFile(temp / "w.txt"), "");

    writeFile(temp / "rw.txt", "old contents");
    File both = File::open("rw.txt", OpenKind::CreateReadWrite, FileMode::Binary);
    ASSERT_TRUE(both);
    // CreateReadWrite drops the old contents; ReadWrite, further down, keeps them and needs the
    // file to exist.
    EXPECT_EQ(both.length(), 0);
    EXPECT_TRUE(both.write("new"));
    ASSERT_TRUE(both.seek(0));
    EXPECT_EQ(readAll(both), "new");

    writeFile(temp / "keep.txt", "kept");
    File patch = File::open("keep.txt", OpenKind::ReadWrite, FileMode::Binary);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch.length(), 4);
}

TEST_F(PlatformFiles, NewFilesAreNormalWritableFiles) {
    ASSERT_TRUE(File::open("new.txt", OpenKind::Write, FileMode::Text));
    EXPECT_EQ(platform::getAttributes("new.txt"), platform::attrArchive);
    // The new file must come without the read-only attribute, or this second open would be
    // refused.
    EXPECT_TRUE(File::open("new.txt", OpenKind::ReadWrite, FileMode::Binary));
}

TEST_F(PlatformFiles, FoldersAreNoFiles) {
    std::filesystem::create_directory(temp / "dir");
    for (OpenKind kind :
         {OpenKind::Read, OpenKind::Write, OpenKind::ReadWrite, OpenKind::CreateReadWrite}) {
        EXPECT_FALSE(File::open("dir", kind, FileMode::Binary));
    }
    EXPECT_TRUE(platform::exists("dir"));
    // exists() says yes to a folder, so it doesn't promise that the name can be opened or
    // measured; -1 is the sign here.
    EXPECT_EQ(platform::fileLength("dir"), -1);
    EXPECT_FALSE(platform::removeFile("dir"));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "dir"));
}

TEST_F(PlatformFiles, ClosedFilesFailHarmlessly) {
    // A File that was never opened answers each call with its failure value, so callers may check
    // once at the end instead of after each step.
    File file;
    char byte = 0;
    std::string line;
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.read(&byte, 1), 0u);
    EXPECT_EQ(file.getChar(), -1);
    EXPECT_FALSE(file.readLine(line, 250));
    EXPECT_FALSE(file.write("x"));
    EXPECT_FALSE(file.seek(0));
    EXPECT_EQ(file.tell(), -1);
    EXPECT_EQ(file.length(), -1);
    file.close();

    writeFile(temp / "r.txt", "abc");
    File reader = File::open("r.txt", OpenKind::Read, FileMode::Binary);
    EXPECT_FALSE(reader.write("zz"));  // opened for reading only
    EXPECT_EQ(readFile(temp / "r.txt"), "abc");
}

TEST_F(PlatformFiles, MovingHandsTheFileOver) {
    writeFile(temp / "m.txt", "xy");
    File first = File::open("m.txt", OpenKind::Read, FileMode::Binary);
    EXPECT_EQ(first.getChar(), 'x');
    File second(std::move(first));
    // Looks at the moved-from object on purpose: it has to count as closed, so that only one File
    // owns the open file.
    EXPECT_FALSE(first.isOpen());
    // The position moves along with the file: "x" was read through the first object, so the second
    // goes on with "y".
    EXPECT_EQ(second.getChar(), 'y');
    File third;
    third = std::move(second);
    EXPECT_FALSE(second.isOpen());
    ASSERT_TRUE(third.seek(0));
    EXPECT_EQ(third.getChar(), 'x');
}

// On POSIX, root may write to a file whatever its permission bits say, so the system's own refusal
// is not enough to pass this test under such a user.
TEST_F(PlatformFiles, ReadOnlyHoldsForEveryUser) {
    writeFile(temp / "ro.txt", "protected");
    makeReadOnly(temp / "ro.txt");
    for (OpenKind kind : {OpenKind::Write, OpenKind::ReadWrite, OpenKind::CreateReadWrite}) {
        EXPECT_FALSE(File::open("ro.txt", kind, FileMode::Binary));
    }
    // Write and CreateReadWrite would empty the file, so the refusal has to come before that
    // happens.
    EXPECT_EQ(readFile(temp / "ro.txt"), "protected");
    EXPECT_EQ(readThrough("ro.txt", FileMode::Text), "protected");

    EXPECT_FALSE(platform::removeFile("ro.txt"));
    EXPECT_TRUE(platform::exists("ro.txt"));

    // Read-only guards contents and removal, not the name: the rename goes through and the
    // attribute goes with the file.
    EXPECT_TRUE(platform::renameFile("ro.txt", "moved.txt"));
    EXPECT_FALSE(platform::exists("ro.txt"));
    EXPECT_TRUE(isReadOnly(temp / "moved.txt"));
    EXPECT_EQ(readFile(temp / "moved.txt"), "protected");
}

TEST_F(PlatformFiles, ReadOnlyAttributeIsSetAndCleared) {
    writeFile(temp / "attr.txt", "x");
    ASSERT_TRUE(
        platform::setAttributes("attr.txt", platform::attrReadOnly | platform::attrArchive));
    EXPECT_TRUE(isReadOnly(temp / "attr.txt"));
    EXPECT_EQ(platform::getAttributes("ATTR.TXT"), platform::attrReadOnly | platform::attrArchive);
    EXPECT_FALSE(File::open("attr.txt", OpenKind::ReadWrite, FileMode::Binary));

    // The value given replaces the whole set. Leaving out attrReadOnly is what clears it, so a
    // caller who wants to keep it has to pass it again.
    ASSERT_TRUE(platform::setAttributes("attr.txt", platform::attrArchive));
    EXPECT_FALSE(isReadOnly(temp / "attr.txt"));
    EXPECT_EQ(platform::getAttributes("attr.txt"), platform::attrArchive);
    EXPECT_TRUE(File::open("attr.txt", OpenKind::ReadWrite, FileMode::Binary));

    // A missing file gives no value at all, which stays distinct from a file with no attributes
    // set.
    EXPECT_EQ(platform::getAttributes("missing.txt"), std::nullopt);
    EXPECT_FALSE(platform::setAttributes("missing.txt", 0));
}

TEST_F(PlatformFiles, ReplaceRenamesOverTheTarget) {
    writeFile(temp / "new.txt", "new");
    writeFile(temp / "old.txt", "old");
    EXPECT_TRUE(platform::replaceFile("new.txt", "OLD.TXT"));
    EXPECT_FALSE(platform::exists("new.txt"));
    EXPECT_EQ(readFile(temp / "old.txt"), "new");
    // The new bytes take over the name as spelled on disk, "old.txt", and not the "OLD.TXT" of the
    // call. On a host that tells case apart, a plain rename would have left two files.
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"old.txt"}) << "the name as it was";

    writeFile(temp / "lone.txt", "lone");
    EXPECT_TRUE(platform::replaceFile("lone.txt", "fresh.txt"));
    EXPECT_EQ(readFile(temp / "fresh.txt"), "lone");

    EXPECT_FALSE(platform::replaceFile("missing.txt", "fresh.txt"));
    EXPECT_EQ(readFile(temp / "fresh.txt"), "lone");
}

TEST_F(PlatformFiles, ReplaceRefusesAReadOnlyTarget) {
    writeFile(temp / "new.txt", "new");
    writeFile(temp / "ro.txt", "kept");
    makeReadOnly(temp / "ro.txt");
    EXPECT_FALSE(platform::replaceFile("new.txt", "ro.txt"));
    EXPECT_EQ(readFile(temp / "ro.txt"), "kept");
    // A refused replace leaves the source in place as well, so nothing is lost on either side.
    EXPECT_EQ(readFile(temp / "new.txt"), "new");
}

TEST_F(PlatformFiles, RenameKeepsDosRules) {
    writeFile(temp / "a.txt", "a");
    writeFile(temp / "B.TXT", "b");
    EXPECT_FALSE(platform::renameFile("a.txt", "B.TXT"));
    // On a host that tells case apart, "b.txt" is free and a plain rename would succeed, leaving
    // two files with one DOS name.
    EXPECT_FALSE(platform::renameFile("a.txt", "b.txt"));  // the same DOS name
    EXPECT_EQ(readFile(temp / "a.txt"), "a");
    EXPECT_EQ(readFile(temp / "B.TXT"), "b");
    EXPECT_FALSE(platform::renameFile("missing.txt", "c.txt"));
    EXPECT_FALSE(platform::exists("c.txt"));
    // The source is found in any case, while the target keeps the spelling it was given.
    EXPECT_TRUE(platform::renameFile("A.TXT", "c.txt"));
    EXPECT_EQ(readFile(temp / "c.txt"), "a");
}

TEST_F(PlatformFiles, RemoveAndLength) {
    writeFile(temp / "f.bin", "12345");
    EXPECT_EQ(platform::fileLength("F.BIN"), 5);
    EXPECT_EQ(platform::fileLength("missing.bin"), -1);
    EXPECT_TRUE(platform::removeFile("F.bin"));
    EXPECT_FALSE(platform::exists("f.bin"));
    // Removing a file that is already gone counts as a failure, not as done.
    EXPECT_FALSE(platform::removeFile("f.bin"));
}

TEST_F(PlatformFiles, PathsResolveWithoutRegardToCase) {
    writeFile(temp / "Cars/WVYDH78/Drivers2.TXT", "roster\r\n");
    EXPECT_EQ(readThrough("cars\\wvydh78\\drivers2.txt", FileMode::Text), "roster\n");
    // A drive names nothing on POSIX; on Windows the folder's own drive is in its path.
    const std::filesystem::path file = temp / "cars\\wvydh78\\drivers2.txt";
    // With a drive in front, the path also mixes separators on POSIX: the folder's own slashes and
    // the backslashes of the DOS part.
    const std::string absolute = (file.has_root_name() ? "" : "c:") + file.string();
    EXPECT_EQ(readThrough(absolute.c_str(), FileMode::Text), "roster\n");

    // A new file takes the spelling given, in the folder as it is spelled on disk.
    EXPECT_TRUE(File::open("cars/wvydh78/New.Txt", OpenKind::Write, FileMode::Text));
    // One listing checks both halves: "New.Txt" keeps its capitals, and it landed in the existing
    // folder and not in a second one spelled "cars/wvydh78".
    EXPECT_EQ(namesIn(temp / "Cars/WVYDH78"),
              (std::vector<std::string>{"Drivers2.TXT", "New.Txt"}));
}

}  // namespace
