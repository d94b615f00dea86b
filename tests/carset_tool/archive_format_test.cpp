// The format module on its own: entry encoding, name rules, name pairs and list reading.
#include "carset_tool/archive_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "carset_tool/archive_bytes.h"
#include "testkit/scratch_folder.h"

namespace mforge {
namespace {

TEST(ArchiveEntryTest, EncodesLittleEndianAndDecodesHighValuesWithoutSignExtension) {
    ArchiveEntry entry;
    // Every byte of both numbers is 0x80 or more, so a decoder that read bytes as signed char
    // would spread the sign: 0xef would become 0xffffffef and spoil the bytes above it.
    entry.length = 0x89abcdefu;
    entry.lengthAgain = 0x89abcdefu;
    entry.dataOffset = 0xfedcba98u;
    ASSERT_TRUE(setEntryName(entry, "ABCDEFGH.XYZ"));

    const EntryBytes bytes = encodeEntry(entry);
    // The expected bytes come from the test's own builder, so an error shared by encodeEntry and
    // decodeEntry cannot hide itself.
    const std::string expected =
        mforge_testing::entryBytes("ABCDEFGH.XYZ", 0x89abcdefu, 0xfedcba98u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

    const ArchiveEntry back = decodeEntry(bytes);
    // The test never sets this word, yet it has to come back as 5.
    EXPECT_EQ(back.constantWord, 5);
    EXPECT_EQ(back.length, 0x89abcdefu);
    EXPECT_EQ(back.lengthAgain, 0x89abcdefu);
    EXPECT_EQ(back.dataOffset, 0xfedcba98u);
    EXPECT_EQ(entryName(back), "ABCDEFGH.XYZ");
}

TEST(ArchiveEntryTest, NameFieldRules) {
    ArchiveEntry entry;
    // 13 characters would fill the whole field and leave no room for the closing zero byte. The 12
    // characters of "long.name.12" just fit, and a second dot is allowed.
    EXPECT_FALSE(setEntryName(entry, "ABCDEFGHI.XYZ"));
    ASSERT_TRUE(setEntryName(entry, "long.name.12"));
    ASSERT_TRUE(setEntryName(entry, "a"));
    EXPECT_EQ(entryName(entry), "a");  // the longer name before is gone
    for (std::size_t i = 1; i < nameFieldSize; ++i) {
        EXPECT_EQ(entry.name[i], '\0') << i;
    }
    // With no zero byte anywhere in the field there is no end to the name, so entryName gives no
    // value instead of reading past it.
    entry.name.fill('x');
    EXPECT_EQ(entryName(entry), std::nullopt);
}

TEST(MemberNameTest, OnlyPlainNamesOfTheCurrentFolderAreUsable) {
    // The table also fixes which problem wins: "../../../../etc/passwd" is far over 12 characters
    // but is reported as LeadsOutside, not TooLong. Only exactly "." and ".." are refused as dot
    // names, so "..." and "a..b" pass. Bytes above 0x7f pass as well, while blanks, control
    // characters and 0x7f do not.
    const std::vector<std::pair<std::string, NameProblem>> cases = {
        {"car.3do", NameProblem::None},
        {"ABCDEFGH.XYZ", NameProblem::None},
        {"...", NameProblem::None},
        {"a..b", NameProblem::None},
        {"\xe9t\xe9.txt", NameProblem::None},
        {"", NameProblem::Empty},
        {"ABCDEFGHI.XYZ", NameProblem::TooLong},
        {".", NameProblem::LeadsOutside},
        {"..", NameProblem::LeadsOutside},
        {"../x", NameProblem::LeadsOutside},
        {"..\\x", NameProblem::LeadsOutside},
        {"a/b", NameProblem::LeadsOutside},
        {"\\x", NameProblem::LeadsOutside},
        {"c:x", NameProblem::LeadsOutside},
        {"../../../../etc/passwd", NameProblem::LeadsOutside},
        {"a b", NameProblem::BadCharacter},
        {"a\tb", NameProblem::BadCharacter},
        {"a\nb", NameProblem::BadCharacter},
        {"a\x7f", NameProblem::BadCharacter},
    };
    for (const auto& [name, problem] : cases) {
        EXPECT_EQ(checkMemberName(name), problem) << name;
    }
}

// Only the first match changes, and whatever follows its three letters is kept: "a.datx" becomes
// "a.pckx".
TEST(NamePairTest, ReplacesTheThreeLettersAfterTheFirstExtension) {
    EXPECT_EQ(pairedName("wvydh78.pck", ".pck", "dat"), "wvydh78.dat");
    EXPECT_EQ(pairedName("wvydh78.dat", ".dat", "pck"), "wvydh78.pck");
    EXPECT_EQ(pairedName("a.pck.pck", ".pck", "dat"), "a.dat.pck");
    EXPECT_EQ(pairedName("a.datx", ".dat", "pck"), "a.pckx");
    EXPECT_EQ(pairedName("cars\\a.pck", ".pck", "dat"), "cars\\a.dat");
}

class ListReadingTest : public ::testing::Test {
protected:
    // Being the current folder while the test runs, it lets listWith open "x.pck" by its bare
    // name.
    testing_support::TempFolder folder;

    // Each call overwrites the same x.pck. The bytes are written unchanged, so the \r\n line ends
    // in the cases reach the file on every host.
    platform::File listWith(const std::string& text) {
        testing_support::writeFile(folder / "x.pck", text);
        return platform::File::open("x.pck", platform::OpenKind::Read, platform::FileMode::Text);
    }
};

TEST_F(ListReadingTest, TheHeadIsTwoReadsOfFourteenCharacters) {
    // The count is read like a leading number: blanks and a sign are accepted, and reading stops
    // at the first other character, so "  12 files" gives 12. A second read with no number, or
    // with nothing left, gives 0.
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"x.dat\r\n3\r\n", 3},
        {"x.dat\r\n  12 files\r\n", 12},
        {"x.dat\r\n+7\r\n", 7},
        {"x.dat\r\n-2\r\n", -2},
        {"x.dat\r\nnone\r\n", 0},
        {"x.dat\r\n", 0},
        {"", 0},
        {"abcdefghijklm\r\n5\r\n", 5},      // 13 characters: the line end fits the read
        {"abcdefghijklmn\r\n5\r\n", 0},     // 14: the second read gets the line end
        {"abcdefghijklmn42\r\n5\r\n", 42},  // the rest of line 1 is taken as the count
    };
    for (const auto& [text, count] : cases) {
        platform::File list = listWith(text);
        ASSERT_TRUE(list) << text;
        EXPECT_EQ(readListHead(list), count) << text;
    }
}

TEST_F(ListReadingTest, NamesAreWordsAfterTheHead) {
    const std::string longWord(100, 'w');
    platform::File list =
        listWith("x.dat\r\n4\r\n\r\n  a.bin\tb.bin\r\n\r\n\f" + longWord + " c\n");
    ASSERT_TRUE(list);
    // The head must be read first, because it moves the file past the archive name and the count
    // to where the names begin.
    ASSERT_EQ(readListHead(list), 4);
    std::vector<std::string> names;
    std::string name;
    // Runs until the list has no more words and does not stop at the count. Blanks, tabs, empty
    // lines and the form feed all just separate names.
    while (readListName(list, name)) {
        names.push_back(name);
    }
    // Four names also prove that the cut-off rest of the long word is not returned as a name of
    // its own. The check stops the test before the indexing below if there are fewer.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "a.bin");
    EXPECT_EQ(names[1], "b.bin");
    EXPECT_GT(names[2].size(), nameLimit);  // kept in part, still too long
    EXPECT_EQ(longWord.compare(0, names[2].size(), names[2]), 0);
    EXPECT_EQ(names[3], "c");
}

}  // namespace
}  // namespace mforge
