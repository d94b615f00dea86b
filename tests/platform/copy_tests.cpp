// Copies between open files: the bytes, the positions after, a source that ends first, and
// failed reads and writes reported as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fault_seam.h"
#include "platform/files.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::File;
using platform::FileCall;
using platform::FileMode;
using platform::OpenKind;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// Within 256 bytes each value occurs once, because 13 is odd, and i / 256 shifts every next run by
// one: byte 0 is 0, byte 256 is 1 and byte 16,384 is 64. A copy that repeats or skips a block
// therefore gives different bytes.
std::string patternBytes(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<char>((i * 13 + i / 256) & 0xFF);
    }
    return bytes;
}

// The tests open files by bare name but read the results under the scratch folder, so that folder
// has to be the current one while they run.
class PlatformCopy : public ::testing::Test {
protected:
    void SetUp() override { writeFile(temp / "source.bin", source); }
    TempFolder temp;
    const std::string source = patternBytes(100'000);
};

TEST_F(PlatformCopy, BinaryCopiesTakeTheBytesFromBothPositions) {
    struct Case {
        const char* label;
        std::int64_t from;      // source position
        std::size_t readFirst;  // bytes taken with getChar first (left read ahead)
        std::uint64_t length;
        std::size_t bufferSize;
    };
    // With a 16,384-byte buffer the whole file takes six full blocks, 98,304 bytes, and a rest of
    // 1,696. The second case ends exactly on a block, and the last moves one byte at a time.
    const Case cases[] = {
        {"whole file", 0, 0, 100'000, 16'384},
        {"one block exactly", 0, 0, 16'384, 16'384},
        {"from the middle", 54'321, 0, 30'000, 16'384},
        {"after bytes read ahead", 10, 3, 50'000, 16'384},
        {"nothing", 500, 0, 0, 16'384},
        {"tiny buffer", 99'000, 0, 1'000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        File from = File::open("source.bin", OpenKind::Read, FileMode::Binary);
        File to = File::open("target.bin", OpenKind::CreateReadWrite, FileMode::Binary);
        ASSERT_TRUE(from && to);
        // These four bytes put the target's position at 4, so a copy that began at the start of
        // the target would overwrite them.
        ASSERT_TRUE(to.write("head"));
        ASSERT_TRUE(from.seek(c.from));
        for (std::size_t i = 0; i < c.readFirst; ++i) {
            EXPECT_EQ(from.getChar(), static_cast<unsigned char>(source[c.from + i]));
        }
        // Bytes read ahead must not be lost or copied twice: after a seek to 10 and three getChar
        // calls the copy has to begin at 13 and end at 50,013, however far the host's own position
        // has moved.
        const std::int64_t start = c.from + static_cast<std::int64_t>(c.readFirst);
        const File::CopyResult result = from.copyTo(to, c.length, c.bufferSize);
        EXPECT_EQ(result.copied, c.length);
        EXPECT_FALSE(result.writeFailed);
        EXPECT_EQ(from.tell(), start + static_cast<std::int64_t>(c.length));
        EXPECT_EQ(to.tell(), 4 + static_cast<std::int64_t>(c.length));
        // Writing once more shows that the target's position is really usable after the copy, not
        // just reported correctly.
        EXPECT_TRUE(to.write("tail"));
        from.close();
        to.close();
        EXPECT_EQ(readFile(temp / "target.bin"), "head" + source.substr(start, c.length) + "tail");
    }
}

TEST_F(PlatformCopy, ASourceThatEndsFirstGivesWhatItHas) {
    // From 90,000 on 10,000 bytes are left. The large buffer asks for more than that at once; with
    // 7 bytes the source ends inside a buffer, after 1,428 full ones and 4 bytes.
    for (const std::size_t bufferSize : {16'384u, 7u}) {
        File from = File::open("source.bin", OpenKind::Read, FileMode::Binary);
        File to = File::open("target.bin", OpenKind::Write, FileMode::Binary);
        ASSERT_TRUE(from.seek(90'000));
        const File::CopyResult result = from.copyTo(to, 50'000, bufferSize);
        EXPECT_EQ(result.copied, 10'000u);
        EXPECT_FALSE(result.writeFailed);
        // Running out of source is an end, not a failure, so only the count tells the caller that
        // less was copied.
        EXPECT_FALSE(from.readFailed());
        EXPECT_TRUE(from.atEnd());
        to.close();
        EXPECT_EQ(readFile(temp / "target.bin"), source.substr(90'000));
    }
}

TEST_F(PlatformCopy, TextCopiesKeepTextMode) {
    writeFile(temp / "go01.bat", "m-forge wvydh78.dat -u\r\n\r\nrem end\r\n\x1a junk");
    File from = File::open("go01.bat", OpenKind::Read, FileMode::Text);
    File to = File::open("copy.bat", OpenKind::Write, FileMode::Text);
    const File::CopyResult result = from.copyTo(to, 1'000, 8'192);
    EXPECT_EQ(result.copied, 32u);  // 23 + 1 + 8: the text before Ctrl-Z, without its CRs
    EXPECT_FALSE(result.writeFailed);
    to.close();
    // Writing in text mode puts a CR before each of the three line feeds, so the 32 characters
    // copied become 35 bytes; the Ctrl-Z and what follows it are left behind.
    EXPECT_EQ(readFile(temp / "copy.bat"), "m-forge wvydh78.dat -u\r\n\r\nrem end\r\n");
}

// In the host's copy (binary) and through the buffer (text), a failed read and a failed write
// are told apart.
TEST_F(PlatformCopy, FailedReadsAndWritesAreReported) {
    for (const FileMode mode : {FileMode::Binary, FileMode::Text}) {
        for (const FileCall failing : {FileCall::Read, FileCall::Write}) {
            SCOPED_TRACE(std::string(mode == FileMode::Binary ? "binary" : "text") +
                         (failing == FileCall::Read ? ", read" : ", write"));
            // Declared before the files, the fault is in force when they open and outlives them,
            // as locals are destroyed in reverse order.
            const platform::FaultInjection fault(failing, 1);
            File from = File::open("source.bin", OpenKind::Read, mode);
            File to = File::open("target.bin", OpenKind::Write, mode);
            const File::CopyResult result = from.copyTo(to, 100'000, 16'384);
            EXPECT_TRUE(fault.fired());
            EXPECT_LT(result.copied, 100'000u);
            EXPECT_EQ(result.writeFailed, failing == FileCall::Write);
            EXPECT_EQ(from.readFailed(), failing == FileCall::Read);
        }
    }
    File from = File::open("source.bin", OpenKind::Read, FileMode::Binary);
    File closed;
    // A target that was never opened counts as a failed write. This runs after the loop, with no
    // fault in force.
    EXPECT_TRUE(from.copyTo(closed, 10, 16'384).writeFailed);
}

}  // namespace
