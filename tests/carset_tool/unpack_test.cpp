// Unpacking a car set through the command line, and the round trip through both commands.
#include <filesystem>
#include <string>
#include <vector>

#include "carset_tool/car_set_folder.h"

namespace mforge_testing {
namespace {

using UnpackTest = CarSetFolder;

// Lays archives into a folder, runs the tool there with "-u", and compares its status and output,
// the member files and the list with the PCK extension. An archive is a two-byte count, one
// 27-byte directory entry for each file, then the data; sound ones come from archiveOf, odd or
// damaged ones are joined by hand from entryBytes. A member that can't be written is skipped with
// a message, the others are still written, and the run ends with status 1. The round trips feed
// the list from "-u" back to "-p", so the two commands must agree on its form.
const std::vector<Member> smallSet = {
    {"a.bin", "hello"},
    {"EMPTY.BIN", ""},
    {"block.dat2", std::string(16384, '\x5a')},
    {"c.3do", std::string("\x00\x01\r\n\x1a\xff", 6)},
};

TEST_F(UnpackTest, WritesEveryMemberAndTheList) {
    // The set covers an empty member, one of 16384 bytes, and one whose zero byte, CR LF, Ctrl-Z
    // and 0xff would suffer if data were handled as text.
    write("x.dat", archiveOf(smallSet));

    // The name is typed in capitals while the file is "x.dat": it must be found whatever its case,
    // and the list must carry the file's own spelling.
    const ToolRun run = runTool({"X.DAT", "-u"});

    EXPECT_EQ(run.status, 0);
    // Names are padded to 14 columns: "a.bin" is followed by nine spaces, "block.dat2" by four.
    EXPECT_EQ(run.output, bannerText() +
                              "a.bin         written\n"
                              "EMPTY.BIN     written\n"
                              "block.dat2    written\n"
                              "c.3do         written\n" +
                              closingText());
    for (const Member& member : smallSet) {
        EXPECT_EQ(read(member.name), member.data) << member.name;
    }
    EXPECT_EQ(read("x.pck"), listOf("x.dat", smallSet));
    EXPECT_EQ(read("x.dat"), archiveOf(smallSet));
}

TEST_F(UnpackTest, AnEmptyArchiveGivesAListOfTwoLines) {
    write("z.dat", std::string("\x00\x00", 2));
    ASSERT_EQ(runTool({"z.dat", "-u"}).status, 0);
    // The list is the archive's name, then the count, each ended by CR LF; with no members nothing
    // follows.
    EXPECT_EQ(read("z.pck"), "z.dat\r\n0\r\n");
}

TEST_F(UnpackTest, PackThenUnpackThenPackGivesTheSameArchive) {
    writeMembers(smallSet);
    // The list is loosely laid out on purpose, with LF ends, two names on a line, a blank line and
    // a run of spaces, to show that any white space separates names.
    write("x.pck", "x.dat\n4\na.bin EMPTY.BIN\n\nblock.dat2   c.3do\n");
    ASSERT_EQ(runTool({"x.pck", "-p"}).status, 0);
    const std::string packed = read("x.dat");
    ASSERT_EQ(packed, archiveOf(smallSet));

    // Packing takes the member files away, as the last check shows, so this step has to bring them
    // back before the second "-p". It also replaces the loose list with the tool's own form.
    ASSERT_EQ(runTool({"x.dat", "-u"}).status, 0);
    ASSERT_EQ(runTool({"x.pck", "-p"}).status, 0);

    EXPECT_EQ(read("x.dat"), packed);
    EXPECT_FALSE(has("a.bin"));
}

TEST_F(UnpackTest, BytesAfterTheNamesZeroDoNotSurviveARoundTrip) {
    // An archive from elsewhere may carry anything after the name's zero byte.
    const std::uint32_t first = 2 + 27 * 2;
    // The explicit lengths carry the bytes behind the zero into the entries; 13 fills the name
    // field exactly. With two entries the data starts at 2 + 27 * 2 = 56, so "hello" lies at 56
    // and "ok" at 61.
    write("x.dat", std::string("\x02\x00", 2) +
                       entryBytes(std::string("a.bin\0junkjunk", 13), 5, first) +
                       entryBytes(std::string("b\0\xff\xff", 4), 2, first + 5) + "hello" + "ok");

    ASSERT_EQ(runTool({"x.dat", "-u"}).status, 0);
    EXPECT_EQ(read("a.bin"), "hello");
    EXPECT_EQ(read("b"), "ok");
    ASSERT_EQ(runTool({"x.pck", "-p"}).status, 0);
    EXPECT_EQ(read("x.dat"), archiveOf({{"a.bin", "hello"}, {"b", "ok"}}));
}

TEST_F(UnpackTest, APckNameEndsNormallyWithItsMessage) {
    write("wvydh78.pck", "wvydh78.dat\r\n0\r\n");
    const ToolRun run = runTool({"wvydh78.pck", "-u"});
    // The wrong extension is answered with advice and status 0, not treated as a failure, and the
    // list is left as it was.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.output,
        bannerText() + "\nTo unpack file you must use file with DAT extension !\n" + closingText());
    EXPECT_EQ(read("wvydh78.pck"), "wvydh78.dat\r\n0\r\n");
}

TEST_F(UnpackTest, AnArchiveThatCannotBeOpenedEndsWithStatusOne) {
    write("x.dat", archiveOf(smallSet));
    // Being read-only is enough to make the archive fail to open, although unpacking doesn't
    // change it.
    testing_support::makeReadOnly(folder / "x.dat");
    const ToolRun run = runTool({"x.dat", "-u"});
    EXPECT_EQ(run.status, 1);
    // This ending is a refusal: banner and message, without the closing text.
    EXPECT_EQ(run.output, bannerText() + "\n\nPCK file not exists !!\n\n");
    EXPECT_FALSE(has("x.pck"));
}

TEST_F(UnpackTest, UnsafeNamesAreSkippedAndTheOthersWritten) {
    std::filesystem::create_directory(folder / "car");
    std::filesystem::current_path(folder / "car");  // so that ".." is still inside the test
    const std::vector<std::string> names = {
        "good1", "../evil", "..\\evil2", "/tmp/evil3", "c:evil4", "..",
        "x.dat", "X.PCK",   "bad name",  "",           "good2",
    };
    // The count is 12: the eleven names above and the one added after the loop.
    std::string directory = littleEndian(static_cast<std::uint32_t>(names.size() + 1), 2);
    // 2 + 27 * 12 = 326. Each name gets one byte of its own, from 326 to 336, and the twelfth
    // entry points at 326 again. All data is therefore inside the file, and a refusal can come
    // from the name alone.
    const auto first = static_cast<std::uint32_t>(2 + 27 * (names.size() + 1));
    for (std::size_t i = 0; i < names.size(); ++i) {
        directory += entryBytes(names[i], 1, first + static_cast<std::uint32_t>(i));
    }
    directory += entryBytes("thirteen.char", 1, first);  // no zero byte in the field
    const std::string archive = directory + std::string(names.size(), 'D');
    write("car/x.dat", archive);

    const ToolRun run = runTool({"x.dat", "-u"});
    std::filesystem::current_path(folder.path());

    EXPECT_EQ(run.status, 1);
    const std::string outside = "file name leads outside the carset directory, not written !!!\n";
    const std::string invalid = "not a valid file name, not written !!!\n";
    const std::string pair = "the DAT or PCK file itself can't be a member, not written !!!\n";
    // Backslashes and drive letters count as ways out on every host, not just on Windows. The
    // archive and its list are recognised in any case, as "X.PCK" shows.
    EXPECT_EQ(run.output, bannerText() + "good1         written\n" +  //
                              "\n'../evil' - " + outside +            //
                              "\n'..\\evil2' - " + outside +          //
                              "\n'/tmp/evil3' - " + outside +         //
                              "\n'c:evil4' - " + outside +            //
                              "\n'..' - " + outside +                 //
                              "\n'x.dat' - " + pair +                 //
                              "\n'X.PCK' - " + pair +                 //
                              "\n'bad name' - " + invalid +           //
                              "\n'' - " + invalid +                   //
                              "good2         written\n" +             //
                              "\n'thirteen.char' - " + invalid + closingText());
    EXPECT_EQ(read("car/good1"), "D");
    EXPECT_EQ(read("car/good2"), "D");
    EXPECT_EQ(read("car/x.dat"), archive);
    // The second line repeats the archive's count of 12, while the names below it are the two that
    // were written.
    EXPECT_EQ(read("car/x.pck"), "x.dat\r\n12\r\ngood1\r\ngood2\r\n");
    EXPECT_FALSE(has("evil"));
    EXPECT_FALSE(has("evil2"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/evil3"));
    // Depending on the host, "c:evil4" could be a file of that very name or "evil4" in the current
    // folder of a drive, so both places are checked.
    EXPECT_FALSE(has("car/c:evil4"));
    EXPECT_FALSE(has("car/evil4"));
}

TEST_F(UnpackTest, ADirectoryPastTheEndStopsAfterTheMembersBeforeIt) {
    // Three entries counted, one and a half present; a.bin's two bytes lie inside the file.
    write("x.dat", std::string("\x03\x00", 2) + entryBytes("a.bin", 2, 0) +
                       entryBytes("b.bin", 0, 0).substr(0, 10));

    const ToolRun run = runTool({"x.dat", "-u"});

    EXPECT_EQ(run.status, 1);
    // Entries are handled one at a time, so a.bin is already written when the second entry turns
    // out to be cut short.
    EXPECT_EQ(run.output, bannerText() + "a.bin         written\n" +
                              "\n'x.dat' is damaged - its directory runs past the end of the "
                              "file !!!\n" +
                              closingText());
    // The entry gives offset 0 and size 2, so its data is the count at the start of the archive:
    // the bytes 3 and 0.
    EXPECT_EQ(read("a.bin"), std::string("\x03\x00", 2));
    EXPECT_FALSE(has("b.bin"));
}

TEST_F(UnpackTest, DataPastTheEndIsNotWritten) {
    // 2 + 27 * 3 = 83, and four bytes of data make the file 87 long. c.bin starts at 85 and wants
    // three bytes, up to 88, one too many. The offset of far.bin would be -16 if it were read as a
    // signed 32-bit number, so a check against the end alone might let it pass.
    const std::uint32_t first = 2 + 27 * 3;
    write("x.dat", std::string("\x03\x00", 2) + entryBytes("a.bin", 2, first) +
                       entryBytes("far.bin", 4, 0xfffffff0u) + entryBytes("c.bin", 3, first + 2) +
                       "ab" + "cd");  // c.bin wants one byte more than there is

    const ToolRun run = runTool({"x.dat", "-u"});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              bannerText() + "a.bin         written\n" +
                  "\n'far.bin' - its data lies beyond the end of 'x.dat', not written !!!\n" +
                  "\n'c.bin' - its data lies beyond the end of 'x.dat', not written !!!\n" +
                  closingText());
    EXPECT_EQ(read("a.bin"), "ab");
    EXPECT_FALSE(has("far.bin"));
    EXPECT_FALSE(has("c.bin"));
    EXPECT_EQ(read("x.pck"), "x.dat\r\n3\r\na.bin\r\n");
}

TEST_F(UnpackTest, AnArchiveTooShortForItsCountLeavesTheListAlone) {
    // One byte, where the count takes two.
    write("x.dat", "\x01");
    // A list already there must not be emptied before the archive has proved readable.
    write("x.pck", "mine");
    const ToolRun run = runTool({"x.dat", "-u"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, bannerText() +
                              "\n'x.dat' is damaged - it is too short to hold its number of "
                              "files !!!\n" +
                              closingText());
    EXPECT_EQ(read("x.pck"), "mine");
}

TEST_F(UnpackTest, AMemberNameMatchesAFileOfTheSameDosNameWhateverItsCase) {
    // "A.BIN" lay there before; "x.bin" is written by the unpack itself, then "X.BIN" again.
    write("A.BIN", "old");
    // The last two members are one DOS name in two spellings, so the later data replaces the
    // earlier.
    write("x.dat", archiveOf({{"a.bin", "one"}, {"x.bin", "two"}, {"X.BIN", "three"}}));

    ASSERT_EQ(runTool({"x.dat", "-u"}).status, 0);

    EXPECT_EQ(read("A.BIN"), "one");
    EXPECT_EQ(read("x.bin"), "three");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        files.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order; sorting puts capitals first, hence "A.BIN" at the
    // front.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"A.BIN", "x.bin", "x.dat", "x.pck"}));
    // The list keeps the spellings from the archive, and both entries of the doubled name, even
    // though the disk holds one file for them.
    EXPECT_EQ(read("x.pck"), "x.dat\r\n3\r\na.bin\r\nx.bin\r\nX.BIN\r\n");
}

TEST_F(UnpackTest, AMemberThatCannotBeCreatedIsSkipped) {
    write("x.dat", archiveOf({{"locked", "new"}, {"free", "ok"}}));
    write("locked", "old");
    testing_support::makeReadOnly(folder / "locked");

    const ToolRun run = runTool({"x.dat", "-u"});

    EXPECT_EQ(run.status, 1);
    // The reason in brackets is the system's own text for the error. The failure comes first and
    // "free" is still written after it.
    EXPECT_EQ(run.output, bannerText() +
                              "\nI can't create 'locked' file (Permission denied) !!!\n" +
                              "free          written\n" + closingText());
    EXPECT_EQ(read("locked"), "old");
    EXPECT_EQ(read("free"), "ok");
}

}  // namespace
}  // namespace mforge_testing
