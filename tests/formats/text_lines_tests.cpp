#include "formats/text_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fault_seam.h"
#include "testkit/scratch_folder.h"

namespace {

using formats::TextLines;
using testing_support::writeFile;

struct TextCase {
    const char* label;
    std::string bytes;
    std::size_t bufferSize;
    std::vector<std::string> lines;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.label;
}

class TextLinesReadTest : public testing::TestWithParam<TextCase> {};

// Text mode and the buffer decide the pieces: CR dropped, the file ending at byte 26, a line
// longer than the buffer split with only its last piece ending in the line feed.
TEST_P(TextLinesReadTest, GivesThePiecesAsRead) {
    testing_support::TempFolder folder;
    writeFile(folder / "report.stn", GetParam().bytes);

    const TextLines text = formats::readTextLines("report.stn", GetParam().bufferSize);

    EXPECT_EQ(text.status, TextLines::Status::Read);
    EXPECT_EQ(text.lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextLinesReadTest,
    testing::Values(
        TextCase{"CrLf", "one\r\ntwo\r\n", 250, {"one\n", "two\n"}},
        TextCase{"LastLineUnended", "one\ntwo", 250, {"one\n", "two"}},
        TextCase{"Empty", "", 250, {}},
        TextCase{"EndsAtCtrlZ", "one\r\n\x1atwo\r\n", 250, {"one\n"}},
        TextCase{"LongLineInPieces", "abcdefgh\r\nij\r\n", 4, {"abc", "def", "gh\n", "ij\n"}},
        TextCase{"BlankLinesKept", "\r\n\r\nx\r\n", 250, {"\n", "\n", "x\n"}}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.label); });

TEST(TextLinesTest, MissingFileIsMissing) {
    testing_support::TempFolder folder;
    const TextLines text = formats::readTextLines("nothing.stn", 250);
    EXPECT_EQ(text.status, TextLines::Status::Missing);
    EXPECT_TRUE(text.lines.empty());
}

// A name that is there but cannot be read as a file is never taken for a missing one.
TEST(TextLinesTest, FolderOfThatNameIsUnreadable) {
    testing_support::TempFolder folder;
    std::filesystem::create_directory(folder / "report.stn");
    const TextLines text = formats::readTextLines("report.stn", 250);
    EXPECT_EQ(text.status, TextLines::Status::Unreadable);
    EXPECT_TRUE(text.lines.empty());
}

// A read that fails part-way gives no lines: what came before is not the whole file.
TEST(TextLinesTest, FailedReadIsUnreadableWithoutLines) {
    testing_support::TempFolder folder;
    writeFile(folder / "report.stn", "one\r\ntwo\r\n");
    for (const platform::FileCall call : {platform::FileCall::Open, platform::FileCall::Read}) {
        SCOPED_TRACE(static_cast<int>(call));
        const platform::FaultInjection fault(call, 1);
        const TextLines text = formats::readTextLines("report.stn", 250);
        EXPECT_TRUE(fault.fired());
        EXPECT_EQ(text.status, TextLines::Status::Unreadable);
        EXPECT_TRUE(text.lines.empty());
    }
}

// A reader that wants the first lines only gets those; pieces of a long line count as lines.
TEST(TextLinesTest, LineLimitReadsNoFurther) {
    testing_support::TempFolder folder;
    writeFile(folder / "roster.txt", "one\r\ntwo\r\nthree\r\n");

    TextLines text = formats::readTextLines("roster.txt", 250, 2);
    EXPECT_EQ(text.status, TextLines::Status::Read);
    EXPECT_EQ(text.lines, (std::vector<std::string>{"one\n", "two\n"}));

    text = formats::readTextLines("roster.txt", 250, 5);
    EXPECT_EQ(text.status, TextLines::Status::Read);
    EXPECT_EQ(text.lines.size(), 3u);

    text = formats::readTextLines("roster.txt", 4, 2);  // pieces count as lines
    EXPECT_EQ(text.lines, (std::vector<std::string>{"one", "\n"}));
}

}  // namespace
