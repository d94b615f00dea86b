// Packing a car set through the command line: archive bytes, list reading, failures.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "carset_tool/car_set_folder.h"

namespace mforge_testing {
namespace {

using PackTest = CarSetFolder;

// The last member starts with a zero byte, so its string needs the explicit length 6; built from
// the bare literal it would be empty. The CR, LF and 0x1a bytes would show a copy made in text
// mode on a host that translates them.
const std::vector<Member> smallSet = {
    {"a.bin", "hello"},
    {"EMPTY.BIN", ""},
    {"c.3do", std::string("\x00\x01\r\n\x1a\xff", 6)},
};

TEST_F(PackTest, WritesCountDirectoryAndContentsAndDeletesTheMembers) {
    writeMembers(smallSet);
    write("x.pck", listOf("x.dat", smallSet));

    const ToolRun run = runTool({"x.pck", "-p"});

    EXPECT_EQ(run.status, 0);
    // The whole output is compared, so the column counts: each name is padded to 13 characters and
    // a space follows before "packed".
    EXPECT_EQ(run.output, bannerText() +
                              "a.bin         packed\n"
                              "EMPTY.BIN     packed\n"
                              "c.3do         packed\n" +
                              closingText());
    // count 3; offsets 83, 88, 88; the empty member's offset equals the next one's
    const std::string expected = std::string("\x03\x00", 2) + entryBytes("a.bin", 5, 83) +
                                 entryBytes("EMPTY.BIN", 0, 88) + entryBytes("c.3do", 6, 88) +
                                 "hello" + std::string("\x00\x01\r\n\x1a\xff", 6);
    // The first offset is where the contents begin: 2 count bytes and three entries of 27 bytes
    // make 83. "hello" moves the next offset to 88, and the empty member adds nothing to it.
    EXPECT_EQ(read("x.dat"), expected);
    // With the bytes spelled out by hand above, this also checks archiveOf itself, which the later
    // tests use as their only expected value.
    EXPECT_EQ(read("x.dat"), archiveOf(smallSet));
    for (const Member& member : smallSet) {
        EXPECT_FALSE(has(member.name)) << member.name;
    }
    EXPECT_TRUE(has("x.pck"));
}

// The sizes lie one byte below, at and one byte above 16384, at exactly twice that, and at 50000,
// which is three times 16384 and a rest of 848.
TEST_F(PackTest, CopiesMembersAroundTheBlockSizeWhole) {
    std::vector<Member> members;
    for (std::size_t size : {16383u, 16384u, 16385u, 32768u, 50000u}) {
        std::string data(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // The pattern repeats every 251 bytes, which does not divide 16384, so a block that is
            // repeated, dropped or swapped changes the bytes. Adding the size gives each member a
            // different start: 68 for 16383, 69 for 16384.
            data[i] = static_cast<char>((i * 7 + size) % 251);
        }
        members.push_back({"m" + std::to_string(size), data});
    }
    writeMembers(members);
    write("big.pck", listOf("big.dat", members));

    ASSERT_EQ(runTool({"big.pck", "-p"}).status, 0);
    EXPECT_EQ(read("big.dat"), archiveOf(members));
}

TEST_F(PackTest, AnEmptyListMakesATwoByteArchive) {
    write("z.pck", "z.dat\r\n0\r\n");
    ASSERT_EQ(runTool({"z.pck", "-p"}).status, 0);
    // The count alone is the archive when there are no entries and no contents. The length 2 is
    // given because the literal would otherwise end at its first zero byte.
    EXPECT_EQ(read("z.dat"), std::string("\x00\x00", 2));
}

TEST_F(PackTest, ListNamesAreWordsWhateverTheBlanksBetweenThem) {
    writeMembers(smallSet);
    // This mixes bare LF with CR LF, blank lines, leading blanks and two names on one line with a
    // tab between them. The archive must still equal the one from a tidy list.
    write("x.pck", "x.dat\n3\n\n\n   a.bin\t EMPTY.BIN\r\n\r\n\r\n  c.3do   \n\n");
    ASSERT_EQ(runTool({"x.pck", "-p"}).status, 0);
    EXPECT_EQ(read("x.dat"), archiveOf(smallSet));
}

TEST_F(PackTest, TheCountOnLineTwoDecidesHowManyNamesAreRead) {
    writeMembers(smallSet);
    // The list names three files but counts two, so reading ends after EMPTY.BIN, and c.3do is
    // neither reported, packed nor deleted.
    write("x.pck", "x.dat\r\n2\r\na.bin\r\nEMPTY.BIN\r\nc.3do\r\n");

    const ToolRun run = runTool({"x.pck", "-p"});

    EXPECT_EQ(run.output.find("c.3do"), std::string::npos);
    EXPECT_EQ(read("x.dat"), archiveOf({smallSet[0], smallSet[1]}));
    EXPECT_FALSE(has("a.bin"));
    EXPECT_TRUE(has("c.3do"));  // not packed, so not deleted
}

// Lists the text reader would take apart (the count read from the first line's rest, lines
// merged): refused before anything is written, the old archive and the members kept.
struct UnreadableList {
    // Printed when a case fails and turned into the test's name below, so it must stay unique
    // within the suite.
    const char* what;
    std::string list;
    // The exact text expected between the banner and the closing text.
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const UnreadableList& c, std::ostream* os) {
    *os << c.what;
}

// CarSetFolder already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PackUnreadableListTest : public CarSetFolder,
                               public ::testing::WithParamInterface<UnreadableList> {};

TEST_P(PackUnreadableListTest, IsRefusedAndTheOldArchiveKept) {
    write("a.bin", "hello");
    write("x.dat", "the old archive");
    write("x.pck", GetParam().list);

    const ToolRun run = runTool({"x.pck", "-p"});

    EXPECT_EQ(run.status, 1);
    // No "packed" line may appear here: the list is refused before its first member is handled,
    // although a.bin exists and could be packed.
    EXPECT_EQ(run.output, bannerText() + GetParam().message + closingText());
    EXPECT_EQ(read("x.dat"), "the old archive");
    EXPECT_EQ(read("a.bin"), "hello");
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PackUnreadableListTest,
    ::testing::Values(
        // The 14-character head reads would take "longarchive12." and then ".dat": a count of 0.
        UnreadableList{"first line of 18", "longarchive12..dat\r\n1\r\na.bin\r\n",
                       "\n'x.pck' - its first line is longer than 13 characters, can't pack it "
                       "!!!\n"},
        UnreadableList{"first line of 14", "longarchiv.dat\n1\na.bin\n",
                       "\n'x.pck' - its first line is longer than 13 characters, can't pack it "
                       "!!!\n"},
        UnreadableList{"CR-only line ends", "x.dat\r1\ra.bin\r",
                       "\n'x.pck' - its lines must end in CR LF, can't pack it !!!\n"},
        UnreadableList{"one CR-only line end", "x.dat\r\n1\ra.bin\r\n",
                       "\n'x.pck' - its lines must end in CR LF, can't pack it !!!\n"}),
    [](const ::testing::TestParamInfo<UnreadableList>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            // A test name may hold only letters, digits and underscores, so "CR-only line ends"
            // becomes "CR_only_line_ends".
            c = c == ' ' || c == '-' ? '_' : c;
        }
        return name;
    });

TEST_F(PackTest, AFirstLineOfThirteenCharactersIsRead) {
    write("a.bin", "hello");
    write("x.pck", "longarchi.dat\r\n1\r\na.bin\r\n");
    ASSERT_EQ(runTool({"x.pck", "-p"}).status, 0);
    // The archive is x.dat, after the list's own file name x.pck, although the first line says
    // longarchi.dat. Thirteen characters is the longest first line accepted; the case of 14 above
    // is refused.
    EXPECT_EQ(read("x.dat"), archiveOf({{"a.bin", "hello"}}));
}

// A pack that stops keeps the old archive whole (run a second time, the members are gone
// and so would be their bytes) and deletes nothing.
TEST_F(PackTest, AMissingLastMemberStopsThePackAndDeletesNothing) {
    const std::string old = archiveOf({{"a.bin", "hello"}, {"b.bin", "world!"}});
    write("x.dat", old);
    write("a.bin", "hello");
    write("b.bin", "world!");
    write("x.pck", "x.dat\r\n3\r\na.bin\r\nb.bin\r\nmissing.bin\r\n");

    const ToolRun run = runTool({"x.pck", "-p"});

    EXPECT_EQ(run.status, 1);
    // The "packed" lines appear as members are handled, before the pack is known to succeed, so
    // they do not mean that x.dat was replaced. The missing name is padded to 13 characters inside
    // its quotes.
    EXPECT_EQ(run.output, bannerText() +
                              "a.bin         packed\n"
                              "b.bin         packed\n"
                              "\n'missing.bin  ' file not found !!!\n" +
                              closingText());
    EXPECT_EQ(read("x.dat"), old);
    EXPECT_EQ(read("a.bin"), "hello");
    EXPECT_EQ(read("b.bin"), "world!");
}

TEST_F(PackTest, AReadOnlyMemberIsReportedAsNotFound) {
    write("a.bin", "hello");
    write("locked.bin", "data");
    testing_support::makeReadOnly(folder / "locked.bin");
    write("x.pck", "x.dat\r\n2\r\na.bin\r\nlocked.bin\r\n");

    const ToolRun run = runTool({"x.pck", "-p"});

    // A read-only member gets the same words as a missing one. It comes second, so a.bin has been
    // handled by then and must still be kept.
    EXPECT_NE(run.output.find("\n'locked.bin   ' file not found !!!\n"), std::string::npos)
        << run.output;
    EXPECT_TRUE(has("a.bin"));
    EXPECT_TRUE(has("locked.bin"));
}

TEST_F(PackTest, UpperCaseListNameIsLoweredBeforeThePairIsMade) {
    write("a.bin", "hello");
    write("WVYDH78.PCK", "wvydh78.dat\r\n1\r\na.bin\r\n");

    const ToolRun run = runTool({"WVYDH78.PCK", "-pack"});  // "-pack" counts as "-p"

    EXPECT_EQ(run.status, 0);
    // The archive must appear under the lower-case name. Where file names are case-sensitive, the
    // list itself must still be found as WVYDH78.PCK.
    EXPECT_EQ(read("wvydh78.dat"), archiveOf({{"a.bin", "hello"}}));
    EXPECT_FALSE(has("a.bin"));
}

TEST_F(PackTest, ADatNameCannotBePacked) {
    write("wvydh78.dat", "keep");
    const ToolRun run = runTool({"wvydh78.dat", "-p"});
    // The wrong extension gives only a hint and status 0, unlike a refused list, which ends with
    // status 1.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, bannerText() + "\nTo pack file you must use file with PCK extension !\n" +
                              closingText());
    EXPECT_EQ(read("wvydh78.dat"), "keep");
}

// Lists the packer refuses part-way; every case stops the pack after "a.bin", keeps the old
// archive, deletes nothing and ends with status 1.
struct RefusedList {
    const char* what;
    // Takes the place of the second of the two names the list counts; an empty tail leaves the
    // list one name short.
    std::string listTail;  // after the line "a.bin"
    std::string message;
};

void PrintTo(const RefusedList& c, std::ostream* os) {
    *os << c.what;
}

class PackRefusalTest : public CarSetFolder, public ::testing::WithParamInterface<RefusedList> {};

TEST_P(PackRefusalTest, StopsWithAMessageAndDeletesNothing) {
    const RefusedList& list = GetParam();
    write("a.bin", "hello");
    write("x.dat", "the old archive");
    write("x.pck", "x.dat\r\n2\r\na.bin\r\n" + list.listTail);
    // The targets of "sub/x.bin" and a plain x.bin really exist, so those names are refused for
    // their form and not because a file is missing.
    std::filesystem::create_directory(folder / "sub");
    write("sub/x.bin", "inside");
    write("x.bin", "outside");

    const ToolRun run = runTool({"x.pck", "-p"});

    EXPECT_EQ(run.status, 1);
    // Names are judged one at a time as the pack reaches them, so a.bin is already reported when
    // the bad second name stops the run.
    EXPECT_EQ(run.output, bannerText() + "a.bin         packed\n" + list.message + closingText());
    EXPECT_EQ(read("x.dat"), "the old archive");
    EXPECT_EQ(read("a.bin"), "hello");
    EXPECT_EQ(read("sub/x.bin"), "inside");
    EXPECT_EQ(read("x.bin"), "outside");
}

// The names are refused alike on every host, even where a backslash or a colon is an ordinary
// character. "abcdefgh.bin1" has 13 characters, one over the limit; the control byte is shown as
// "?"; "X.DAT" matches the archive x.dat whatever its case.
INSTANTIATE_TEST_SUITE_P(
    UnsafeAndBadNames, PackRefusalTest,
    ::testing::Values(
        RefusedList{"parent", "..\\x.bin\r\n",
                    "\n'..\\x.bin' - file name leads outside the carset directory, can't pack it "
                    "!!!\n"},
        RefusedList{"slash", "sub/x.bin\r\n",
                    "\n'sub/x.bin' - file name leads outside the carset directory, can't pack it "
                    "!!!\n"},
        RefusedList{"absolute", "/etc/passwd\r\n",
                    "\n'/etc/passwd' - file name leads outside the carset directory, can't pack "
                    "it !!!\n"},
        RefusedList{"drive", "c:x.bin\r\n",
                    "\n'c:x.bin' - file name leads outside the carset directory, can't pack it "
                    "!!!\n"},
        RefusedList{"dotdot", "..\r\n",
                    "\n'..' - file name leads outside the carset directory, can't pack it !!!\n"},
        RefusedList{"too long", "abcdefgh.bin1\r\n",
                    "\n'abcdefgh.bin1' - file name longer than 12 characters, can't pack it "
                    "!!!\n"},
        RefusedList{"control byte", "a\x01.bin\r\n",
                    "\n'a?.bin' - not a valid file name, can't pack it !!!\n"},
        RefusedList{"the archive", "X.DAT\r\n",
                    "\n'X.DAT' - the DAT or PCK file itself can't be a member, can't pack it "
                    "!!!\n"},
        RefusedList{"the list", "x.pck\r\n",
                    "\n'x.pck' - the DAT or PCK file itself can't be a member, can't pack it "
                    "!!!\n"},
        RefusedList{"fewer names", "", "\n'x.pck' names fewer files than the 2 it counts !!!\n"}),
    [](const ::testing::TestParamInfo<RefusedList>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

TEST_F(PackTest, ACountOutsideWhatTheDirectoryCanHoldIsRefused) {
    // With entries of 27 bytes, 2427 files give a directory of 2 + 65529 = 65531 bytes, while 2428
    // give 65558, more than 16 bits can count. Cut to 16 bits, -1 would become 65535 and 65536
    // would become 0, so the range must be checked on the full number.
    for (const char* count : {"2428", "-1", "65536"}) {
        write("a.bin", "hello");
        write("x.pck", std::string("x.dat\r\n") + count + "\r\na.bin\r\n");
        const ToolRun run = runTool({"x.pck", "-p"});
        EXPECT_EQ(run.status, 1) << count;
        EXPECT_EQ(run.output, bannerText() +
                                  "\n'x.pck' - the number of files must be 0 to 2427 !!!\n" +
                                  closingText())
            << count;
        EXPECT_FALSE(has("x.dat")) << count;  // nothing is created for a refused list
        EXPECT_TRUE(has("a.bin")) << count;
    }
}

TEST_F(PackTest, TheLargestDirectoryIsPacked) {
    std::string list = "max.dat\r\n2427\r\n";
    std::vector<Member> members;
    for (int i = 0; i < 2427; ++i) {
        // Each member holds its own number as text, so a wrong offset or a changed order shows up
        // in the archive comparison.
        members.push_back({"f" + std::to_string(i), std::to_string(i)});
        list += members.back().name + "\r\n";
    }
    writeMembers(members);
    write("max.pck", list);

    const ToolRun run = runTool({"max.pck", "-p"});
    // A run over this many members prints about 50,000 characters, so a failure shows only the
    // last 2000, where the reason stands.
    ASSERT_EQ(run.status, 0) << run.output.substr(
        run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    EXPECT_EQ(read("max.dat"), archiveOf(members));
    EXPECT_FALSE(has("f2426"));
}

TEST_F(PackTest, AMemberBeyondTheThirtyTwoBitOffsetsIsRefused) {
    write("a.bin", "hello");
    // resize_file needs an existing file, so an empty one is made first and then stretched to
    // 4294967296 bytes, one more than the largest 32-bit number. On a file system with sparse
    // files this takes almost no disk space.
    write("huge.bin", "");
    std::error_code error;
    std::filesystem::resize_file(folder / "huge.bin", std::uintmax_t{1} << 32, error);
    if (error) {
        GTEST_SKIP() << "no sparse file of 4 GB here: " << error.message();
    }
    write("x.pck", "x.dat\r\n2\r\na.bin\r\nhuge.bin\r\n");

    const ToolRun run = runTool({"x.pck", "-p"});

    // Only this message is looked for, as the line for a.bin comes before it. The name is not
    // padded here, unlike in the "file not found" message.
    EXPECT_NE(run.output.find("\n'huge.bin' - file too big for a DAT file, can't pack it !!!\n"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(has("a.bin"));
    EXPECT_TRUE(has("huge.bin"));
}

}  // namespace
}  // namespace mforge_testing
