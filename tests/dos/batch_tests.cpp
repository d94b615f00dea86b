/*
 * Runs whole batch files through dos::interpretBatchFile in a temporary folder that stands for
 * drive C:, then compares the status, the output streams and the files left behind. The
 * parameterised test lays out the folders and files of a BatchCase and hands its script to the
 * fixture's run(), which writes test.bat, points descriptors 0 to 2 at files beside the drive
 * during the call and reads the results back. Tests of limits, m-forge and folder listings build
 * on the same run(). The process's current folder, environment and folder listings outlive a
 * single batch, so a test that changes them can affect the next.
 */
#include "dos/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_recorder.h"
#include "platform/folder_listings.h"
#include "platform/folders.h"
#include "support/environment.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EnvironmentVariable;
using testing_support::hostProgram;
using testing_support::makeReadOnly;
using testing_support::readFile;
using testing_support::StreamRedirect;
using testing_support::TempFolder;
using testing_support::writeFile;
using testing_support::writeRecorder;
using testing_support::writeScript;

// One run of a batch file and what must come of it. The tables name the fields with designated
// initialisers, which C++ requires in the order of declaration, so moving a field here breaks
// them. A field left out keeps its default: no input, no output, nothing on standard error, status
// 0. The name becomes part of the test's name through the lambda at the end of each table, so it
// may hold only letters, digits and underscores and must differ from the others in its table.
struct BatchCase {
    const char* name;
    std::string batch;  // test.bat (in the start folder), byte for byte
    // Names below the drive's root, with forward slashes whatever the batch writes. Their spelling
    // matters to some cases: Sub/B.DAT is asked for as sub\*.dat and comes back as sub\B.DAT, the
    // folder part as typed and the name as stored.
    std::vector<std::pair<std::string, std::string>> files{};
    std::vector<std::string> parameters{};
    std::string input{};                // standard input (not a terminal)
    // Compared whole. What echo and the messages write arrives here with LF at the line ends,
    // while the same text sent to a file by a redirection in the batch ends in CR LF. type passes
    // the file's own line ends on, so its case expects CR LF here.
    std::string out{};                  // the whole standard output; "{work}" is the folder
    std::vector<std::string> errors{};  // lines standard error holds
    // Files afterwards: their bytes, or nothing for a file that must not exist.
    std::vector<std::pair<std::string, std::optional<std::string>>> after{};
    // The errorlevel the batch ends with. With choice /c:abc /t:c,5 and no input, the default C is
    // the third letter, so "errorlevel 3" holds, "errorlevel 4" does not, and the status is 3. The
    // number an if asks for counts as one byte: while the errorlevel is 0, 256 counts as 0 and
    // passes, but 257 counts as 1 and fails.
    int status = 0;
    // Names that also stand in files, marked once they are written. copy, move, del and ">" must
    // refuse such a file and leave its bytes alone until attrib -r lifts the mark.
    std::vector<std::string> readOnly{};
    // A folder that must exist without a file in it needs an entry here. For sub/a.txt and the
    // like the cases count on writeFile to make the folder.
    std::vector<std::string> folders{};
    std::string start = "\\";                              // the DOS folder the batch starts in
    // In the case with 1000 bytes, f starts with 13 and each round writes the doubled text twice,
    // so the bytes written add up to 13, 65, 169, 377 and 793. The next round needs 416 more and
    // does not fit, which leaves f and g at 16 copies, 208 bytes each. Bytes that are replaced are
    // not given back: going by the files present alone, that round would have fitted.
    std::uint64_t space = dos::BatchSetting{}.spaceLimit;  // what the batch may write
};

// googletest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of BatchCase. Without it, the raw bytes of the struct would be printed.
void PrintTo(const BatchCase& c, std::ostream* out) {
    *out << c.name;
}

// A batch file run in a game folder of its own ("work", drive C:), with its output and
// messages taken into files beside that folder. Host programs lie in the drive and on the
// PATH: each would leave a mark beside the drive if it ever ran.
class BatchRun : public ::testing::TestWithParam<BatchCase> {
protected:
    // Runs before each test of the fixture, the parameterised ones included, and before the test
    // adds files of its own. The programs lie in the root of the drive and in progs; the dir cases
    // start in \D, so their listings do not show them.
    void SetUp() override {
        fs::create_directories(work);
        // The parameterised test later compares the host's current folder with this one, to see
        // that cd in a batch moves only the interpreter's own idea of where it is. The setting
        // belongs to the whole process, so each test makes it anew instead of taking over the
        // folder of the test before.
        fs::current_path(work);
        // The first command of each program written below. The mark lies in temp, outside the
        // drive, where a wildcard in the batch does not meet it. The single quotes keep a path
        // with blanks in one piece for the shell.
        const std::string mark = "touch '" + (temp / "host-program-ran").string() + "'\n";
        // Prints its arguments one a line. The batch line "showargs a;touch x > args.txt" must
        // leave args.txt empty: text in it would mean that this program ran, and a file x that a
        // shell had read the line.
        writeScript(work / "showargs", mark + "printf '%s\\n' \"$@\"\n");
        // Running this would also turn the errorlevel into 3, where the case that names it expects
        // the batch to end with 0.
        writeScript(work / "three", mark + "exit 3\n");
        // The batch asks for progs\tool without the ending, which DOS completes to .exe. The file
        // is there, so the refusal cannot come from a missing file.
        writeScript(work / "progs" / "tool.exe", mark);
    }
    // Runs after each test of the fixture, so a row of the tables fails here too if one of the
    // programs has left its mark, whatever its output was.
    void TearDown() override { EXPECT_FALSE(fs::exists(temp / "host-program-ran")); }

    // What one run gave: the value interpretBatchFile returned and the bytes caught from
    // descriptors 1 and 2.
    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    // Writes test.bat into the start folder, runs it and returns what came out. The defaults allow
    // a million commands, ten seconds and the space BatchSetting itself sets. The first limit
    // reached stops the batch, so a test meant for one of them has to keep the others out of
    // reach, as the command limit tests do with 600,000 milliseconds. Those tests pass their
    // arguments by position, so a new parameter belongs at the end.
    Result run(const std::string& batch, const std::vector<std::string>& parameters = {},
               const std::string& input = "", const std::string& start = "\\",
               long commandLimit = 1'000'000, std::uint64_t space = dos::BatchSetting{}.spaceLimit,
               long workMilliseconds = 10'000) {
        // Turns the DOS start folder into a host path below work: \CARS\WVYDH78 becomes
        // CARS/WVYDH78, and a single backslash becomes the empty path, which puts test.bat into
        // work itself. The first character is dropped unread, so start must begin with a
        // backslash; an empty start makes substr throw.
        std::string folder = start.substr(1);
        std::replace(folder.begin(), folder.end(), '\\', '/');
        // The batch lies inside the drive, where it can append to itself, copy over itself or
        // delete itself while it runs. In the case that copies over it, the first line is 32 bytes
        // long and so are the first two lines of other.bat, so reading goes on at "echo from
        // other". The new "@echo off" is never run, which is why that line is shown with its
        // prompt.
        writeFile(work / folder / "test.bat", batch);
        // Written even when the input is empty: choice, pause and the questions then find the end
        // of their input at once and do not wait for a terminal.
        writeFile(temp / "input", input);
        dos::BatchSetting setting;
        setting.gameFolder = work.string();
        setting.startFolder = start;
        setting.commandLimit = commandLimit;
        // Read at the time of the call, so a test has to set mForge before it calls run().
        setting.mForge = mForge;
        setting.spaceLimit = space;
        setting.workLimit = std::chrono::milliseconds(workMilliseconds);
        int status = 0;
        {
            // The block bounds the three redirections. They end, in reverse order, before the
            // files are read back and before googletest reports anything. An expectation placed
            // inside the block would write its message into the caught output.
            const StreamRedirect in(0, temp / "input");
            const StreamRedirect out(1, temp / "out");
            const StreamRedirect err(2, temp / "err");
            status = dos::interpretBatchFile(setting, "test.bat", parameters);
        }
        return {status, readFile(temp / "out"), readFile(temp / "err")};
    }

    // Declared before work, whose initialiser uses it: members are initialised in the order of
    // declaration and destroyed in the reverse order, so the folder outlasts the path into it.
    TempFolder temp;
    fs::path work = temp / "work";
    std::string mForge;  // the native m-forge the batch runs; empty: none beside the tests
};

// Lays out the drive from the case, runs the batch and compares. Folders come first, then files,
// then the read-only marks, since a file already marked could not be written. run() writes
// test.bat after all of these, so a files entry for that name in the start folder would be
// replaced by the case's batch.
TEST_P(BatchRun, RunsWithDosMeaning) {
    const BatchCase& c = GetParam();
    for (const std::string& folder : c.folders) {
        fs::create_directories(work / folder);
    }
    for (const auto& [name, bytes] : c.files) {
        writeFile(work / name, bytes);
    }
    for (const std::string& name : c.readOnly) {
        makeReadOnly(work / name);
    }
    const Result result = run(c.batch, c.parameters, c.input, c.start, 1'000'000, c.space);

    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    // The line end belongs to the search but the start of the line does not, so an entry has to
    // reach to the end of its line. Other lines, and the order and number of the listed ones, go
    // unchecked: the case with the host programs lists "Bad command or file name" once, though
    // several of its commands draw it.
    for (const std::string& error : c.errors) {
        EXPECT_NE(result.err.find(error + "\n"), std::string::npos)
            << "missing \"" << error << "\" in:\n"
            << result.err;
    }
    // A case that lists no errors demands an empty standard error, so an unexpected message fails
    // it without a word in the table.
    if (c.errors.empty()) {
        EXPECT_EQ(result.err, "");
    }
    for (const auto& [name, bytes] : c.after) {
        // A value, even an empty one, asks for a file with those bytes; nullopt asks that there be
        // none. made.txt with "" shows that a redirection creates its file although rem or a false
        // if writes nothing, and b with nullopt shows that a ">" in quotes creates no file.
        if (bytes) {
            EXPECT_EQ(readFile(work / name), *bytes) << name;
        } else {
            EXPECT_FALSE(fs::exists(work / name)) << name;
        }
    }
    EXPECT_EQ(fs::path(platform::currentFolder()), work);  // the host's folder never changes
}

// A few rules explain much of the expected text. Taking a redirection out of a line leaves the
// blank before it, so "echo two >> out.txt" writes "two " with a blank, but "echo one>out.txt"
// writes "one". A key that choice does not offer is passed over: of the input "xn" the x is
// skipped, n is the second of Y and N, and the errorlevel is 2; then "qZ" against /c:xyz gives 3,
// the status of that case. Bytes with a NUL among them need their length given, like the seven in
// the first copy case, or the string would end there.
INSTANTIATE_TEST_SUITE_P(
    Commands, BatchRun,
    ::testing::Values(
        BatchCase{.name = "echo_forms",
                  .batch = "@echo off\r\necho hello  world\r\necho.\r\necho\r\necho on\r\necho\r\n",
                  .out = "hello  world\n\nECHO is off\nC:\\>echo\nECHO is on\n"},
        BatchCase{.name = "echo_on_shows_lines_but_at_hides_one",
                  .batch = "echo one\r\n@echo two\r\n",
                  .out = "C:\\>echo one\none\ntwo\n"},
        BatchCase{.name = "rem_does_nothing_but_create_its_redirection",
                  .batch = "@echo off\r\nrem copy a.txt b.txt > made.txt\r\nREM del a.txt\r\n",
                  .files = {{"a.txt", "A"}},
                  .after = {{"a.txt", "A"}, {"b.txt", std::nullopt}, {"made.txt", ""}}},
        BatchCase{.name = "copy_one_file_byte_for_byte",
                  .batch = "@COPY A.TXT B.TXT\r\n",
                  .files = {{"a.txt", std::string("x\r\ny\x1az\0", 7)}},
                  .out = "        1 file(s) copied\n",
                  .after = {{"B.TXT", std::string("x\r\ny\x1az\0", 7)}}},
        BatchCase{.name = "copy_wildcards_into_a_folder",
                  .batch = "@copy *.dat sub\r\n",
                  .files = {{"r1.dat", "1"}, {"r2.DAT", "2"}, {"r3.txt", "3"}},
                  .out = "r1.dat\nr2.DAT\n        2 file(s) copied\n",
                  .after = {{"sub/r1.dat", "1"}, {"sub/r2.DAT", "2"}, {"sub/r3.txt", std::nullopt}},
                  .folders = {"sub"}},
        BatchCase{.name = "copy_to_a_wildcard_name",
                  .batch = "@copy *.txt *.bak\r\n",
                  .files = {{"a.txt", "A"}, {"b.txt", "B"}},
                  .out = "a.txt\nb.txt\n        2 file(s) copied\n",
                  .after = {{"a.bak", "A"}, {"b.bak", "B"}, {"a.txt", "A"}}},
        BatchCase{.name = "copy_a_plus_b_joins_text_up_to_ctrl_z_and_ends_with_one",
                  .batch = "@copy a.txt+b.txt c.txt\r\n",
                  .files = {{"a.txt", "one\r\n\x1ajunk"}, {"b.txt", "two\r\n"}},
                  .out = "a.txt\nb.txt\n        1 file(s) copied\n",
                  .after = {{"c.txt", "one\r\ntwo\r\n\x1a"}}},
        BatchCase{.name = "copy_b_joins_bytes",
                  .batch = "@copy /b a.txt + b.txt c.txt\r\n",
                  .files = {{"a.txt", "one\r\n\x1ajunk"}, {"b.txt", "two\r\n"}},
                  .out = "a.txt\nb.txt\n        1 file(s) copied\n",
                  .after = {{"c.txt", "one\r\n\x1ajunktwo\r\n"}}},
        BatchCase{.name = "copy_a_plus_b_without_destination_adds_to_the_first",
                  .batch = "@copy a.txt+b.txt\r\n",
                  .files = {{"a.txt", "one\r\n"}, {"b.txt", "two\r\n"}},
                  .out = "a.txt\nb.txt\n        1 file(s) copied\n",
                  .after = {{"a.txt", "one\r\ntwo\r\n\x1a"}, {"b.txt", "two\r\n"}}},
        BatchCase{.name = "copy_a_to_a_text_file_ends_at_ctrl_z",
                  .batch = "@copy a.txt/a c.txt/b\r\n",
                  .files = {{"a.txt", "one\x1ajunk"}},
                  .out = "        1 file(s) copied\n",
                  .after = {{"c.txt", "one"}}},
        BatchCase{.name = "copy_refusals_keep_every_file",
                  .batch = "@echo off\r\ncopy missing.txt x.txt\r\ncopy a.txt a.txt\r\n"
                           "copy a.txt ro.txt\r\n",
                  .files = {{"a.txt", "A"}, {"ro.txt", "old"}},
                  .out = "File not found - missing.txt\n        0 file(s) copied\n"
                         "File cannot be copied onto itself\n        0 file(s) copied\n"
                         "Access denied - C:\\RO.TXT\n        0 file(s) copied\n",
                  .after = {{"x.txt", std::nullopt},
                            {"a.txt", "A"},
                            {"ro.txt", "old"},
                            {"ro.$$$", std::nullopt}},
                  .readOnly = {"ro.txt"}},
        BatchCase{.name = "copy_keeps_a_players_file_of_the_old_temporary_name",
                  .batch = "@copy a.txt b.txt\r\n",
                  .files = {{"a.txt", "A"}, {"b.txt", "old"}, {"b.$$$", "the player's"}},
                  .out = "        1 file(s) copied\n",
                  .after = {{"b.txt", "A"}, {"b.$$$", "the player's"}}},
        BatchCase{.name = "del_wildcards_skip_read_only_files",
                  .batch = "@echo off\r\ndel *.tmp\r\nerase none.txt\r\n",
                  .files = {{"a.tmp", "a"}, {"b.TMP", "b"}, {"c.txt", "c"}, {"ro.tmp", "r"}},
                  .out = "Access denied - ro.tmp\nFile not found\n",
                  .after = {{"a.tmp", std::nullopt},
                            {"b.TMP", std::nullopt},
                            {"c.txt", "c"},
                            {"ro.tmp", "r"}},
                  .readOnly = {"ro.tmp"}},
        BatchCase{.name = "del_of_every_file_asks_and_no_keeps_them",
                  .batch = "@erase *.*\r\n",
                  .files = {{"a.txt", "a"}, {"b", "b"}},
                  .input = "n",
                  .out = "All files in directory will be deleted!\nAre you sure (Y/N)?n\n",
                  .after = {{"a.txt", "a"}, {"b", "b"}}},
        BatchCase{.name = "del_of_every_file_asks_and_yes_deletes_them",
                  .batch = "@cd sub\r\n@del *.*\r\n",
                  .files = {{"sub/a.txt", "a"}, {"sub/b", "b"}},
                  .input = "y",
                  .out = "All files in directory will be deleted!\nAre you sure (Y/N)?y\n",
                  .after = {{"sub/a.txt", std::nullopt}, {"sub/b", std::nullopt}}},
        BatchCase{.name = "del_refuses_two_names",
                  .batch = "@del a.txt b.txt\r\n",
                  .files = {{"a.txt", "a"}, {"b.txt", "b"}},
                  .out = "Too many parameters - b.txt\n",
                  .after = {{"a.txt", "a"}, {"b.txt", "b"}}},
        BatchCase{.name = "del_of_a_folder_deletes_its_files_after_the_question",
                  .batch = "@del sub\r\n",
                  .files = {{"sub/a.txt", "a"}, {"sub/inner/b.txt", "b"}, {"c.txt", "c"}},
                  .input = "Y",
                  .out = "All files in directory will be deleted!\nAre you sure (Y/N)?Y\n",
                  .after = {{"sub/a.txt", std::nullopt}, {"sub/inner/b.txt", "b"}, {"c.txt", "c"}}},
        BatchCase{.name = "a_star_ends_its_part_of_a_name",
                  .batch = "@del *_old.pcx\r\n",
                  .files = {{"car_old.pcx", "1"}, {"car_new.pcx", "2"}, {"car_old.txt", "3"}},
                  .after = {{"car_old.pcx", std::nullopt},
                            {"car_new.pcx", std::nullopt},
                            {"car_old.txt", "3"}}},
        BatchCase{.name = "ren_and_rename_with_wildcards",
                  .batch = "@echo off\r\nren a.txt b.txt\r\nrename x.txt keep.old\r\n"
                           "ren *.txt *.old\r\nren none.txt other.txt\r\n",
                  .files = {{"a.txt", "A"}, {"x.txt", "X"}, {"y.txt", "Y"}, {"keep.old", "K"}},
                  .out = "Duplicate file name or file not found\n"
                         "Duplicate file name or file not found\n",
                  .after = {{"b.old", "A"},
                            {"x.old", "X"},
                            {"y.old", "Y"},
                            {"keep.old", "K"},
                            {"a.txt", std::nullopt},
                            {"b.txt", std::nullopt},
                            {"other.txt", std::nullopt}}},
        BatchCase{.name = "md_cd_rd",
                  .batch = "@echo off\r\nmd sub\r\ncd sub\r\necho in > f.txt\r\ncd..\r\n"
                           "rd sub\r\ncd\r\nmd SUB\r\nmd empty\r\nrd EMPTY\r\ncd nowhere\r\n",
                  .out = "Invalid path, not directory,\nor directory not empty\nC:\\\n"
                         "Unable to create directory\nInvalid directory\n",
                  .after = {{"sub/f.txt", "in \r\n"}, {"empty", std::nullopt}}},
        BatchCase{
            .name = "the_drive_is_the_game_folder_and_the_batch_starts_in_the_car_set",
            .batch = "@echo off\r\ncd\r\necho deep > ..\\..\\deep.txt\r\ncd ..\\..\\..\\..\r\n"
                     "cd\r\ncd \\cars\\WVYDH78\r\ncd\r\ncd c:\\\r\ncd\r\ncd C:\r\nc:\r\n"
                     "cd /\r\ncd cars\r\necho on\r\ncd..\r\n",
            .out = "C:\\CARS\\WVYDH78\nC:\\\nC:\\CARS\\WVYDH78\nC:\\\nC:\\\nC:\\\n"
                   "C:\\CARS>cd..\n",
            .after = {{"deep.txt", "deep \r\n"}},
            .folders = {"cars/wvydh78"},
            .start = "\\CARS\\WVYDH78"},
        BatchCase{.name = "other_drives_are_invalid",
                  .batch = "@echo off\r\nd:\r\ncd d:\\\r\ncopy a.txt a:\\x.txt\r\ndel z:*.*\r\n"
                           "md e:\\new\r\ntype d:a.txt\r\nif exist d:a.txt echo there\r\n",
                  .files = {{"a.txt", "A"}},
                  .out = "Invalid drive specification\nInvalid drive specification\n"
                         "Invalid drive specification\nInvalid drive specification\n"
                         "Invalid drive specification\nInvalid drive specification\n"},
        BatchCase{.name = "if_exist",
                  .batch = "@echo off\r\nif exist a.txt echo 1\r\nif exist A.TXT echo 2\r\n"
                           "if exist *.txt echo 3\r\nif not exist b.txt echo 4\r\n"
                           "if exist b.txt echo 5\r\nif exist sub\\nul echo 6\r\n"
                           "if not exist none\\nul echo 7\r\nif exist b.txt echo x > made.txt\r\n"
                           "if exist nul echo 8\r\ncd sub\r\nif exist NUL.TXT echo 9\r\n"
                           "if exist con echo 10\r\n",
                  .files = {{"a.txt", "a"}},
                  .out = "1\n2\n3\n4\n6\n7\n8\n9\n10\n",
                  .after = {{"made.txt", ""}},
                  .folders = {"sub"}},
        BatchCase{.name = "devices_are_devices_in_every_folder",
                  .batch = "@echo off\r\ncopy a.txt nul\r\ncopy a.txt sub\\NUL.TXT\r\n"
                           "copy a.txt con\r\necho gone > sub\\nul\r\necho gone > prn\r\n"
                           "type nul\r\ncopy a.txt LPT1\r\n",
                  .files = {{"a.txt", "A"}},
                  .out = "        1 file(s) copied\n        1 file(s) copied\n"
                         "A        1 file(s) copied\n        1 file(s) copied\n",
                  .after = {{"nul", std::nullopt},
                            {"sub/NUL.TXT", std::nullopt},
                            {"sub/nul", std::nullopt},
                            {"prn", std::nullopt},
                            {"LPT1", std::nullopt}},
                  .folders = {"sub"}},
        BatchCase{.name = "if_errorlevel_after_choice",
                  .batch = "@echo off\r\nchoice /c:abc /t:c,5 Pick\r\nif errorlevel 3 echo ge3\r\n"
                           "if errorlevel 4 echo ge4\r\nif not errorlevel 4 echo lt4\r\n",
                  .out = "Pick[A,B,C]?C\nge3\nlt4\n",
                  .status = 3},
        BatchCase{.name = "choice_reads_its_key_from_input",
                  .batch = "@echo off\r\nchoice /n Go on\r\nif errorlevel 2 echo no\r\n"
                           "choice /c:xyz < key.txt\r\necho %0 done\r\n",
                  .files = {{"key.txt", "qZ"}},
                  .input = "xn",
                  .out = "Go onN\nno\n[X,Y,Z]?Z\ntest.bat done\n",
                  .status = 3},
        BatchCase{.name = "if_strings_and_goto_without_parameter",
                  .batch = "@echo off\r\nif \"%1\"==\"\" goto none\r\necho got %1\r\ngoto end\r\n"
                           ":none\r\necho nothing\r\n:END\r\necho done\r\n",
                  .out = "nothing\ndone\n"},
        BatchCase{.name = "if_strings_and_goto_with_parameter",
                  .batch = "@echo off\r\nif \"%1\"==\"\" goto none\r\necho got %1\r\ngoto end\r\n"
                           ":none\r\necho nothing\r\n:END\r\necho done\r\n",
                  .parameters = {"x"},
                  .out = "got x\ndone\n"},
        BatchCase{.name = "if_with_a_missing_parameter_is_a_syntax_error",
                  .batch = "@echo off\r\nif %1==x echo yes\r\nif not %1==x echo wrong\r\n"
                           "if x==%1 echo wrong\r\necho after\r\n",
                  .out = "after\n",
                  .errors = {"Syntax error"}},
        BatchCase{.name = "if_compares_as_written",
                  .batch = "@echo off\r\nif a==A echo same\r\nif not a == A echo differ\r\n"
                           "if \"a b\"==\"a b\" echo quoted\r\n",
                  .out = "differ\nquoted\n"},
        BatchCase{
            .name = "labels_with_blanks_and_eight_characters",
            .batch = "@echo off\r\ngoto finished_here\r\necho skipped\r\n:  finished\r\n"
                     "echo at end\r\ngoto : last\r\necho skipped\r\n:last one\r\necho last\r\n",
            .out = "at end\nlast\n"},
        BatchCase{.name = "goto_takes_the_first_label_of_a_name_from_the_top",
                  .batch = "@echo off\r\ngoto b\r\n:a\r\necho first a\r\ngoto end\r\n:b\r\n"
                           "goto a\r\n:A\r\necho second a\r\n:end\r\n",
                  .out = "first a\n"},
        BatchCase{.name = "goto_finds_a_label_the_batch_added_to_itself",
                  .batch = "@echo off\r\ngoto one\r\n:one\r\necho :two>> test.bat\r\n"
                           "echo echo two>> test.bat\r\ngoto two\r\n",
                  .out = "two\n"},
        BatchCase{.name = "goto_a_missing_label_ends_the_batch",
                  .batch = "@echo off\r\ngoto nowhere\r\necho after\r\n",
                  .errors = {"Label not found"}},
        BatchCase{.name = "parameters_and_shift",
                  .batch = "@echo off\r\necho %0 %1 %2\r\nshift\r\necho %1 %2.\r\necho 100%%\r\n",
                  .parameters = {"a", "b"},
                  .out = "test.bat a b\nb .\n100%\n"},
        BatchCase{.name = "set_and_variables",
                  .batch = "@echo off\r\nset race=07\r\necho race %RACE% %race% [%UNSET%]\r\n"
                           "set RACE=\r\necho [%race%]\r\nset =x\r\n",
                  .out = "race 07 07 []\n[]\n",
                  .errors = {"Syntax error"}},
        BatchCase{.name = "call_returns_and_a_plain_batch_name_does_not",
                  .batch = "@echo off\r\ncall sub.bat one\r\necho back\r\nSUB two\r\n"
                           "echo not reached\r\n",
                  .files = {{"sub.bat", "@echo in sub %1\r\n"}},
                  .out = "in sub one\nback\nin sub two\n"},
        BatchCase{.name = "calls_without_end_are_stopped",
                  .batch = "@call test.bat\r\n",
                  .errors = {"Batch files call each other too deeply - test.bat"}},
        BatchCase{.name = "redirection",
                  .batch = "@echo off\r\necho one>out.txt\r\necho two >> out.txt\r\n"
                           "echo three > sub\\out2.txt\r\necho gone > NUL\r\necho \"a > b\"\r\n"
                           "echo no > missing\\x.txt\r\n",
                  .out = "\"a > b\"\n",
                  .errors = {"File creation error - missing\\x.txt"},
                  .after = {{"out.txt", "one\r\ntwo \r\n"},
                            {"sub/out2.txt", "three \r\n"},
                            {"NUL", std::nullopt},
                            {"b", std::nullopt}},
                  .folders = {"sub"}},
        BatchCase{.name = "messages_follow_the_redirection_and_errors_stay_on_the_screen",
                  .batch = "@echo off\r\ndel none.txt > msg.txt\r\ncopy none.txt x.txt > nul\r\n"
                           "md sub >> msg.txt\r\nnosuch > msg2.txt\r\necho y>yes.txt\r\n"
                           "del sub\\*.* < yes.txt > ask.txt\r\n",
                  .files = {{"sub/a.txt", "a"}},
                  .errors = {"Bad command or file name"},
                  .after = {{"msg.txt", "File not found\r\nUnable to create directory\r\n"},
                            {"msg2.txt", ""},
                            {"ask.txt",
                             "All files in directory will be deleted!\r\nAre you sure (Y/N)?y\r\n"},
                            {"sub/a.txt", std::nullopt},
                            {"x.txt", std::nullopt}}},
        BatchCase{
            .name = "a_pipe_feeds_the_questions_of_a_built_in_command",
            .batch = "@echo off\r\ncd sub\r\necho y|del *.*\r\necho n | del ..\\keep\\*.*\r\n",
            .files = {{"sub/a.txt", "a"}, {"sub/b.dat", "b"}, {"keep/c.txt", "c"}},
            .out = "All files in directory will be deleted!\nAre you sure (Y/N)?y\n"
                   "All files in directory will be deleted!\nAre you sure (Y/N)?n\n",
            .after = {{"sub/a.txt", std::nullopt},
                      {"sub/b.dat", std::nullopt},
                      {"keep/c.txt", "c"}}},
        BatchCase{
            .name = "for_runs_a_command_for_each_item",
            .batch = "@echo off\r\nfor %%x in (a b,c) do echo %%x!\r\n"
                     "for %%f in (*.txt sub\\*.dat) do copy %%f out > nul\r\n"
                     "for %%f in (*.txt) do for %%g in (x) do echo %%g\r\nfor %%f in a do x\r\n",
            .files = {{"one.txt", "1"}, {"two.txt", "2"}, {"sub/three.dat", "3"}},
            .out = "a!\nb!\nc!\n",
            .errors = {"FOR cannot be nested", "Syntax error"},
            .after = {{"out/one.txt", "1"}, {"out/two.txt", "2"}, {"out/three.dat", "3"}},
            .folders = {"out"}},
        BatchCase{.name = "wildcards_give_the_folder_part_and_the_names_as_stored",
                  .batch = "@echo off\r\nfor %%f in (sub\\*.dat) do echo %%f\r\n"
                           "for %%f in (nowhere\\*.*) do echo %%f\r\n",
                  .files = {{"Sub/B.DAT", "b"},
                            {"Sub/a.dat", "a"},
                            {"Sub/.hidden.dat", "h"},
                            {"Sub/c.txt", "c"},
                            {"Sub/d.dat/inner", "a folder is not a file"}},
                  .out = "sub\\B.DAT\nsub\\a.dat\n"},
        BatchCase{.name = "type_shows_a_file_up_to_ctrl_z",
                  .batch = "@echo off\r\ntype a.txt\r\ntype none.txt\r\ntype a.txt b.txt\r\n",
                  .files = {{"a.txt", "line\r\n\x1ahidden"}},
                  .out = "line\r\nFile not found - none.txt\nToo many parameters - b.txt\n"},
        BatchCase{.name = "attrib_makes_the_read_only_roster_writable",
                  .batch = "@echo off\r\necho no > drivers2.txt\r\nattrib -r drivers2.txt\r\n"
                           "echo yes> drivers2.txt\r\nattrib +r *.txt\r\nattrib drivers2.txt\r\n"
                           "del a.txt\r\nattrib -R A.TXT\r\nattrib none.txt\r\n",
                  .files = {{"drivers2.txt", "old"}, {"a.txt", "a"}},
                  .out = "  A    R     C:\\DRIVERS2.TXT\nAccess denied - a.txt\n"
                         "File not found - none.txt\n",
                  .errors = {"File creation error - drivers2.txt"},
                  .after = {{"drivers2.txt", "yes\r\n"}, {"a.txt", "a"}},
                  .readOnly = {"drivers2.txt"}},
        BatchCase{.name = "host_programs_never_run_whatever_their_name",
                  .batch = "@echo off\r\nnosuchcommand arg\r\necho $(touch pwned) `touch p2`\r\n"
                           "showargs a;touch x > args.txt\r\nSHOWARGS one\r\nthree\r\n"
                           "progs\\tool\r\nsh -c \"touch pwned\"\r\n/bin/sh\r\n\\bin\\sh\r\n"
                           "ls\r\nfind ..\\..\\.. -name x -delete\r\necho still here\r\n",
                  .out = "$(touch pwned) `touch p2`\nstill here\n",
                  .errors = {"Bad command or file name"},
                  .after = {{"pwned", std::nullopt},
                            {"p2", std::nullopt},
                            {"x", std::nullopt},
                            {"args.txt", ""}}},
        BatchCase{.name = "pause_without_a_terminal_goes_on_and_cls_writes_nothing",
                  .batch = "@pause\r\n@cls\r\n@echo after\r\n",
                  .out = "Press any key to continue . . .\nafter\n"},
        BatchCase{.name = "exit_ends_the_batch",
                  .batch = "@echo off\r\necho a\r\nexit\r\necho b\r\n",
                  .out = "a\n"},
        BatchCase{.name = "lines_end_at_lf_and_the_file_at_ctrl_z",
                  .batch = "@echo off\necho a\r\n\x1a"
                           "echo b\r\n",
                  .out = "a\n"}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

std::string repeated(std::string_view text, int times) {
    std::string all;
    // The forty doublings of %a% go well past the cut at 127 characters. The value grows 1, 2, 4
    // and so on to 64; the next line is cut after the 6 characters of "set a=" and 121 letters,
    // and there the value stays. "echo " and 121 letters fit, while 130 letters written out are
    // cut to 127 - 5 = 122.
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// MS-DOS 6.22's answers where other command interpreters differ.
INSTANTIATE_TEST_SUITE_P(
    MsDos, BatchRun,
    ::testing::Values(
        BatchCase{.name = "type_into_a_file_copies_the_bytes_up_to_ctrl_z",
                  .batch = "@type a.txt > b.txt\r\n@type a.txt | type > nul\r\n",
                  .files = {{"a.txt", "one\r\ntwo\nthree\x1ahidden"}},
                  .after = {{"b.txt", "one\r\ntwo\nthree"}}},
        BatchCase{.name = "echo_off_with_trailing_blanks",
                  .batch = "echo off   \r\necho shown\r\n",
                  .out = "C:\\>echo off   \nshown\n"},
        BatchCase{.name = "a_called_batch_keeps_its_echo_state_to_itself",
                  .batch = "@echo off\r\ncall on.bat\r\necho one\r\n@echo on\r\n"
                           "call off.bat\r\necho two\r\n",
                  .files = {{"on.bat", "@echo on\r\n"}, {"off.bat", "@echo off\r\n"}},
                  .out = "one\nC:\\>call off.bat\nC:\\>echo two\ntwo\n"},
        BatchCase{.name = "a_call_inside_a_for_runs_a_for_of_its_own",
                  .batch = "@echo off\r\nfor %%a in (1 2) do call sub.bat %%a\r\n",
                  .files = {{"sub.bat", "@for %%b in (x y) do echo %1%%b\r\n"}},
                  .out = "1x\n1y\n2x\n2y\n"},
        BatchCase{
            .name = "a_false_if_still_opens_its_redirection",
            .batch = "@echo off\r\nif exist none echo x >> keep.txt\r\n"
                     "if exist none echo x > old.txt\r\nif not exist none echo y > yes.txt\r\n",
            .files = {{"keep.txt", "old\r\n"}, {"old.txt", "old"}},
            .after = {{"keep.txt", "old\r\n"}, {"old.txt", ""}, {"yes.txt", "y \r\n"}}},
        BatchCase{.name = "a_device_is_no_name_for_ren",
                  .batch = "@echo off\r\nren a.txt prn\r\nren a.txt NUL.TXT\r\nren a.txt com1\r\n",
                  .files = {{"a.txt", "A"}},
                  .out = "Duplicate file name or file not found\n"
                         "Duplicate file name or file not found\n"
                         "Duplicate file name or file not found\n",
                  .after = {{"a.txt", "A"}, {"prn", std::nullopt}, {"NUL.TXT", std::nullopt}}},
        BatchCase{.name = "a_question_is_asked_again_after_another_answer",
                  .batch = "@cd sub\r\n@del *.*\r\n",
                  .files = {{"sub/a.txt", "a"}},
                  .input = "x\r\nq\r\ny\r\n",
                  .out = "All files in directory will be deleted!\nAre you sure (Y/N)?x\n"
                         "Are you sure (Y/N)?q\nAre you sure (Y/N)?y\n",
                  .after = {{"sub/a.txt", std::nullopt}}},
        BatchCase{
            .name = "if_errorlevel_compares_one_byte",
            .batch = "@echo off\r\nif errorlevel 256 echo 256\r\nif errorlevel 257 echo 257\r\n"
                     "if errorlevel 1 echo 1\r\n",
            .out = "256\n"},
        BatchCase{.name = "a_batch_that_appends_to_itself_reads_on_at_its_offset",
                  .batch = "@echo off\r\necho echo added>> test.bat\r\n",
                  .out = "added\n"},
        BatchCase{
            .name = "a_batch_copied_over_reads_on_at_the_same_offset",
            .batch = "@copy other.bat test.bat > nul\r\n@echo not reached\r\n",
            .files = {{"other.bat", "@echo off\r\nrem 123456789012345\r\necho from other\r\n"}},
            .out = "C:\\>echo from other\nfrom other\n"},
        BatchCase{.name = "a_batch_deleted_while_it_runs_ends",
                  .batch = "@del test.bat\r\n@echo not reached\r\n",
                  .errors = {"Batch file missing"},
                  .after = {{"test.bat", std::nullopt}}},
        BatchCase{.name = "parameters_split_at_delimiters",
                  .batch = "@call sub.bat a,b;c=d  e\r\n",
                  .files = {{"sub.bat", "@echo %1 %2 %3 %4 %5\r\n"}},
                  .out = "a b c d e\n"},
        // "?" and "*" of a copy's or ren's new name take the old name's characters.
        BatchCase{.name = "names_with_wildcards_are_never_made",
                  .batch = "@echo off\r\nmd d*\r\necho x > e?.txt\r\ncopy a.txt f?.txt\r\n"
                           "ren a.txt g*\r\n",
                  .files = {{"a.txt", "A"}},
                  .out = "Unable to create directory\n        1 file(s) copied\n",
                  .errors = {"File creation error - e?.txt"},
                  .after = {{"d*", std::nullopt},
                            {"e?.txt", std::nullopt},
                            {"f.txt", "A"},
                            {"g", "A"},
                            {"a.txt", std::nullopt}}},
        BatchCase{.name = "a_device_in_a_missing_folder_is_not_there",
                  .batch = "@echo off\r\ncopy a.txt nosuch\\nul\r\necho x > nosuch\\nul\r\n"
                           "copy a.txt sub\\nul\r\n",
                  .files = {{"a.txt", "A"}},
                  .out = "Access denied - C:\\NOSUCH\\NUL\n        0 file(s) copied\n"
                         "        1 file(s) copied\n",
                  .errors = {"File creation error - nosuch\\nul"},
                  .folders = {"sub"}}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// Files for the dir /p case: count names in D, and keys.txt, which serves twice. Its x is the key
// that ends the pause, and it is itself an entry of the listing. With a count of 30 the listing
// has 32 names, test.bat being the last. The first screen takes 23 of them and the other 9 do not
// fill a second, so one key is enough.
std::vector<std::pair<std::string, std::string>> numberedFiles(int count) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < count; ++i) {
        // The zero keeps the names in the order of their numbers when they are sorted as text, f09
        // before f10. From 100 on this would no longer hold, as f100 sorts before f11.
        files.emplace_back((i < 10 ? "D/f0" : "D/f") + std::to_string(i) + ".txt", "x");
    }
    files.emplace_back("D/keys.txt", "x");
    return files;
}

// The lines dir /b prints for the files of numberedFiles, from the first number up to but not
// including the second, so the calls with 0, 23 and 23, 30 meet without a gap or a repeat. The
// names are in upper case because DIR shows them so, whatever their spelling on the host.
std::string numberedNames(int from, int to) {
    std::string names;
    for (int i = from; i < to; ++i) {
        // The padding has to match that of numberedFiles, or the expected names would belong to no
        // file.
        names += (i < 10 ? "F0" : "F") + std::to_string(i) + ".TXT\n";
    }
    return names;
}

// What DIR without /b prints before its entries, even when nothing matches: "dir none.*" gives
// this and "File not found", "dir /b none" the message alone. The totals that follow count the
// entries . and .. too. D holds these two, A.TXT, SUB and TEST.BAT, so 5 entries, and its 61 bytes
// are the 3 of a.txt and the 58 of the batch itself: changing the text of that batch can change
// the number. SUB adds 1,234 and 5 to 1,239, with .hidden left out.
const std::string dirHeader(const std::string& folder) {
    return "\n Volume in drive C has no label\n Directory of " + folder + "\n\n";
}

// DIR, MOVE, PATH and PROMPT, inside the drive like every other command.
INSTANTIATE_TEST_SUITE_P(
    MoreCommands, BatchRun,
    ::testing::Values(
        BatchCase{.name = "dir_lists_names_sizes_and_folders",
                  .batch = "@dir /b\r\n@dir sub\r\n@dir/w *.*\r\n@dir none.*\r\n@dir /b none\r\n",
                  .files = {{"D/a.txt", "abc"},
                            {"D/sub/b.dat", std::string(1234, 'b')},
                            {"D/sub/readme", "hello"},
                            {"D/sub/.hidden", "h"}},
                  .out = "A.TXT\nSUB\nTEST.BAT\n" + dirHeader("C:\\D\\SUB") +
                         ".            <DIR>        \n..           <DIR>        \n"
                         "B        DAT         1,234\nINNER        <DIR>        \n"
                         "README                   5\n        5 file(s)          1,239 bytes\n"
                         "                     268,435,456 bytes free\n" +
                         dirHeader("C:\\D") +
                         "[.]             [..]            A.TXT           [SUB]           "
                         "TEST.BAT        \n        5 file(s)             61 bytes\n"
                         "                     268,435,456 bytes free\n" +
                         dirHeader("C:\\D") + "File not found\nFile not found\n",
                  .folders = {"D/sub/inner"},
                  .start = "\\D"},
        BatchCase{.name = "dir_p_pauses_each_screen_for_a_key_of_its_input",
                  .batch = "@dir /b /p < keys.txt\r\n",
                  .files = numberedFiles(30),
                  .out = numberedNames(0, 23) +
                         "Press any key to continue . . .\n\n(continuing C:\\D)\n" +
                         numberedNames(23, 30) + "KEYS.TXT\nTEST.BAT\n",
                  .folders = {"D"},
                  .start = "\\D"},
        BatchCase{.name = "move_files_and_folders",
                  .batch = "@echo off\r\nmove a.txt sub\r\nmove b.txt,c.txt sub\\\r\n"
                           "move sub\\a.txt renamed.txt\r\nmove d.txt nosuch\\d.txt\r\n"
                           "move renamed.txt prn\r\nmove sub newsub\r\nmove *.dat one.txt\r\n"
                           "move x.txt y.txt\r\nmove y.txt keep\\ro.txt\r\nmove\r\n",
                  .files = {{"a.txt", "a"},
                            {"b.txt", "b"},
                            {"c.txt", "c"},
                            {"x.txt", "x"},
                            {"y.txt", "y"},
                            {"1.dat", "1"},
                            {"2.dat", "2"},
                            {"keep/ro.txt", "r"}},
                  .out = "c:\\a.txt => c:\\sub\\a.txt [ok]\nc:\\b.txt => c:\\sub\\b.txt [ok]\n"
                         "c:\\c.txt => c:\\sub\\c.txt [ok]\n"
                         "c:\\sub\\a.txt => c:\\renamed.txt [ok]\nFile not found - d.txt\n"
                         "c:\\renamed.txt => c:\\prn [Unable to open destination]\n"
                         "c:\\sub => c:\\newsub [ok]\n"
                         "Cannot move multiple files to a single file\n"
                         "c:\\x.txt => c:\\y.txt [ok]\n"
                         "c:\\y.txt => c:\\keep\\ro.txt [Access denied]\n"
                         "Required parameter missing\n",
                  .after = {{"newsub/b.txt", "b"},
                            {"newsub/c.txt", "c"},
                            {"renamed.txt", "a"},
                            {"y.txt", "x"},
                            {"keep/ro.txt", "r"},
                            {"1.dat", "1"},
                            {"prn", std::nullopt},
                            {"one.txt", std::nullopt}},
                  .readOnly = {"keep/ro.txt"},
                  .folders = {"sub"}},
        BatchCase{.name = "path_finds_commands_in_folders_of_the_drive",
                  .batch = "@echo off\r\npath ;\r\npath\r\npath \\tools;\\none;..\\..\\bin\r\n"
                           "path\r\ncall tool\r\ncd sub\r\ncall tool\r\nshowargs x\r\npath ;\r\n"
                           "call tool\r\n",
                  .files = {{"tools/tool.bat", "@echo from tool\r\n"}},
                  .out = "No Path\nPATH=\\tools;\\none;..\\..\\bin\nfrom tool\nfrom tool\n",
                  .errors = {"Bad command or file name"},
                  .folders = {"sub"}},
        BatchCase{.name = "prompt_sets_what_echoed_lines_follow",
                  .batch = "@prompt\r\necho 1\r\n@prompt $n$g$q$$[$p]\r\ncd sub\r\n@prompt\r\n"
                           "cd ..\r\n",
                  .out = "C:\\>echo 1\n1\nC>=$[C:\\]cd sub\nC:\\SUB>cd ..\n",
                  .folders = {"sub"}}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// DOS's limits: 127 characters a command line, a 32 KB environment, folder paths of 64
// characters, and the drive's space, which the batch's writes use up.
INSTANTIATE_TEST_SUITE_P(
    Limits, BatchRun,
    ::testing::Values(
        BatchCase{.name = "command_lines_are_cut_at_127_characters_after_expansion",
                  .batch = "@echo off\r\nset a=x\r\n" + repeated("set a=%a%%a%\r\n", 40) +
                           "echo %a%\r\necho " + std::string(130, 'y') + "\r\n",
                  .out = std::string(121, 'x') + "\n" + std::string(122, 'y') + "\n"},
        BatchCase{.name = "a_for_command_with_its_item_is_cut_at_127_characters",
                  .batch = "@for %%x in (" + std::string(50, 'z') + ") do echo %%x%%x%%x\r\n",
                  .out = std::string(122, 'z') + "\n"},
        // 289 variables of 123 bytes fill it; one of 118 characters then no longer fits
        // until one is removed.
        BatchCase{.name = "the_environment_holds_32_kb",
                  .batch = "@echo off\r\nfor %%a in (a b c d e f g h i j k l m n o p q) do call "
                           "sub.bat %%a" +
                           std::string(39, '0') + "\r\nset big=" + std::string(118, 'x') +
                           "\r\necho [%big%]\r\nset a" + std::string(39, '0') +
                           "a=\r\nset big=" + std::string(118, 'x') + "\r\necho [%big%]\r\n",
                  .files = {{"sub.bat",
                             "@for %%b in (a b c d e f g h i j k l m n o p q) do call set2.bat "
                             "%1 %%b\r\n"},
                            {"set2.bat", "@set %1%2=%1%1%1\r\n"}},
                  .out = "[]\n[" + std::string(118, 'x') + "]\n",
                  .errors = {"Out of environment space"}},
        BatchCase{.name = "folder_paths_hold_64_characters",
                  .batch = "@echo off\r\nfor %%x in (a b c d e f g h i j k l m n o p q r s t u v w "
                           "x y z 1 2 3 4 5 6 7 8) do call \\deeper.bat\r\ncd\r\ncd \\\r\ncd " +
                           repeated("e\\", 33) + "\r\ncd\r\n",
                  .files = {{"deeper.bat", "@md d\r\n@cd d\r\n"}},
                  .out = "Unable to create directory\nInvalid directory\n"
                         "Unable to create directory\nInvalid directory\n"
                         "C:" +
                         repeated("\\D", 32) + "\nInvalid directory\nC:\\\n",
                  .folders = {repeated("e/", 33)}},
        BatchCase{.name = "writes_end_when_the_space_is_used_up",
                  .batch = "@echo off\r\necho 1234567890 > f\r\n"
                           "for %%x in (a b c d e f g h i j) do call double.bat\r\ntype f > big\r\n"
                           "md sub\r\n",
                  .files = {{"double.bat", "@copy /b f+f g > nul\r\n@copy /b g f > nul\r\n"}},
                  .out = "Unable to create directory\n",
                  .errors = {"Insufficient disk space"},
                  .after = {{"f", repeated("1234567890 \r\n", 16)},
                            {"g", repeated("1234567890 \r\n", 16)},
                            {"big", ""}},
                  .space = 1000}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// Batch files that never end and grow something each round (a file, the environment, a
// folder chain) stop within seconds at the real limits, and korvant goes on.
TEST_F(BatchRun, RunawayBatchesEndWithinSeconds) {
    // What grows in each batch has a bound of its own. The file doubles from 13 bytes until the
    // space is used up, the value of a stops at 121 characters when its line is cut, and the
    // folders stop at a depth of 32, which makes a path of 64 characters. Reaching such a bound
    // makes commands fail but does not end the batch, so the limit on commands or on time has to.
    const std::vector<std::string> batches = {
        "@echo off\r\necho 1234567890 > f\r\n:again\r\ncopy /b f+f g > nul\r\n"
        "copy /b g f > nul\r\ngoto again\r\n",
        "@echo off\r\nset a=x\r\n:again\r\nset a=%a%%a%\r\nset b%a%=%a%\r\ngoto again\r\n",
        "@echo off\r\n:again\r\nmd d > nul\r\ncd d > nul\r\ngoto again\r\n"};
    for (const std::string& batch : batches) {
        const auto started = std::chrono::steady_clock::now();
        // 64 << 20 gives 67,108,864 bytes of space, and the last argument allows one second of
        // work. A million commands are allowed beside it, and whichever of the two limits is
        // reached first stops the batch.
        const Result result = run(batch, {}, "", "\\", 1'000'000, 64 << 20, 1000);
        const auto took = std::chrono::steady_clock::now() - started;
        // The number that follows in the message depends on how fast the host is and is not
        // compared. As the text has to open standard error, an earlier message there would fail
        // the test.
        EXPECT_TRUE(result.err.starts_with("The batch file was stopped after")) << result.err;
        // Five times the time allowed, so a single step that runs on long after the limit shows up
        // here. steady_clock keeps a change of the system clock out of the measurement.
        EXPECT_LT(took, std::chrono::seconds(5)) << batch;
    }
}

// Two recorders take the place of host programs: tool, which lies on the PATH and must not run,
// and m-forge, which is given by its full path in mForge and must. What m-forge prints shows which
// folder and arguments it was started with.
TEST_F(BatchRun, TheNativeMForgeRunsInTheCurrentFolderWithPlainNamesOnly) {
    const fs::path bin = temp / "bin";
    // The record is the very file TearDown looks for, so if tool ran, the test would fail there.
    writeRecorder(hostProgram(bin, "tool"), {.record = (temp / "host-program-ran").string()});
    mForge = hostProgram(temp / "tools", "m-forge").string();
    // Status 1 is what "if errorlevel 1" in the batch reacts to, and folder makes the recorder
    // print its working folder first, as the cwd= lines expected below show.
    writeRecorder(mForge, {.status = 1, .folder = true});
    // Holds the folder of tool but not that of m-forge: a search of the PATH would find the first
    // and miss the second, the opposite of what the test expects.
    const EnvironmentVariable path("PATH", bin);
    fs::create_directories(work / "CARS" / "WVYDH78");
    // The batch's PATH has no say in which m-forge runs.
    const Result result = run(
        "@echo off\r\ntool hi\r\nM-Forge wvydh78.pck -p > mf.txt\r\n"
        "if errorlevel 1 echo refused\r\nm-forge ..\\..\\x.dat -u\r\nset PATH=\r\nm-forge x -u\r\n",
        {}, "", "\\CARS\\WVYDH78");
    // The first m-forge writes into mf.txt and shows here only through "refused". The second names
    // a file outside the current folder and is not started, so it adds nothing. The third still
    // runs after "set PATH=" and prints its folder, the host's path for the DOS folder the batch
    // is in, then its arguments one a line.
    EXPECT_EQ(result.out, "refused\ncwd=" + (work / "CARS" / "WVYDH78").string() + "\nx\n-u\n");
    // Compared whole: one line for tool and one for the second m-forge, so the other two calls of
    // m-forge must have passed without a message.
    EXPECT_EQ(result.err,
              "Bad command or file name\nm-forge works on the files of the current folder only "
              "- ..\\..\\x.dat\n");
    // The program's own LF line ends stay as they are in the redirected file, where echo would
    // have left CR LF. The batch spells the command M-Forge, so this also shows that its case does
    // not matter.
    EXPECT_EQ(readFile(work / "CARS" / "WVYDH78" / "mf.txt"),
              "cwd=" + (work / "CARS" / "WVYDH78").string() + "\nwvydh78.pck\n-p\n");
    // The exit status of the last m-forge becomes the errorlevel, and with it the result of the
    // batch.
    EXPECT_EQ(result.status, 1);
}

// The interpreter runs inside the test's own process, so a set that reached the host's environment
// would be seen by getenv here and by the tests that follow. RACE stands for a variable that
// exists beforehand, NEW for one that does not.
TEST_F(BatchRun, SetChangesNothingOutsideTheBatch) {
    const EnvironmentVariable race("RACE", "outer");
    run("@set RACE=inner\r\n@set NEW=1\r\n");
    EXPECT_STREQ(std::getenv("RACE"), "outer");
    // getenv gives a null pointer for a variable that is not set. This also needs NEW to be unset
    // where the tests are started.
    EXPECT_EQ(std::getenv("NEW"), nullptr);
}

// Calls interpretBatchFile directly, because run() would first write the test.bat that has to be
// missing. A missing file in an existing game folder and a game folder that does not exist give
// the same result.
TEST_F(BatchRun, AFileThatCannotBeReadGivesMinusOne) {
    dos::BatchSetting setting;
    setting.gameFolder = work.string();
    EXPECT_EQ(dos::interpretBatchFile(setting, "missing.bat"), dos::batchUnreadable);
    setting.gameFolder = (temp / "no game").string();
    EXPECT_EQ(dos::interpretBatchFile(setting, "test.bat"), dos::batchUnreadable);
}

// A batch file that never ends is stopped: by the command limit (a goto loop at the real
// limit, a batch restarting itself at a small one), and by Ctrl-C.
TEST_F(BatchRun, ABatchThatNeverEndsIsStopped) {
    // The time limit set far off: a build with the sanitizers needs more than ten seconds
    // for a million commands, and here the command limit is what is tried.
    const Result loop = run("@echo off\r\n:again\r\ngoto again\r\n", {}, "", "\\", 1'000'000,
                            dos::BatchSetting{}.spaceLimit, 600'000);
    // The whole of standard error is compared, so the message must name the limit that was passed
    // in and stand alone. If the time limit came first, the count would differ.
    EXPECT_EQ(loop.err, "The batch file was stopped after 1000000 commands\n");
    // %0 is test.bat, and a batch started without call takes the place of the one that names it,
    // so the restarts do not run into the limit on nested calls. The dot after %1 matters in the
    // first run, which has no parameter: a bare echo would write the echo state into the file
    // instead.
    const Result restart = run("@echo off\r\necho %1.>>count.txt\r\n%0 x\r\n", {}, "", "\\", 1000,
                               dos::BatchSetting{}.spaceLimit, 600'000);
    // 1000 commands are 333 whole runs and one more, the "@echo off" of run 334, so the echo has
    // run 333 times. That leaves 3 bytes from the first and 4 from each of the other 332, 1,331 in
    // the file.
    EXPECT_EQ(restart.err, "The batch file was stopped after 1000 commands\n");
    // Three commands a run of the file: the first run echoes ".", the 332 after it "x.".
    EXPECT_EQ(readFile(work / "count.txt").size(), std::string(".\r\n").size() + 332 * 4);
}

// Names spelled in another case than their files, and names that are not there, are looked up
// in each folder's listing, read once for the whole batch rather than once a command (which
// made such batches cost the square of their length).
TEST_F(BatchRun, NamesOfAnotherCaseAndMissingNamesReadEachFolderOnce) {
#ifdef _WIN32
    GTEST_SKIP() << "the host itself matches names without regard to case";
#else
    // Three commands for each file make 450 in the loop. Even one folder read for each file would
    // be 150, far over the bound of four at the end.
    constexpr int files = 150;
    std::string batch = "@echo off\r\nmd backup\r\n";
    for (int i = 0; i < files; ++i) {
        // Starting at 1000 gives each number four digits, so car1000 and MISS1000 stay within the
        // eight characters of a DOS name.
        const std::string number = std::to_string(1000 + i);
        // The content is the file's own number, so a copy taken from the wrong file would show in
        // the last loop.
        writeFile(work / ("car" + number + ".pcx"), number);
        // The file is stored in lower case and asked for in upper case, so a host that tells the
        // two apart has no file of the typed name, and the listing has to supply the stored one.
        // BACKUP finds the folder made as backup in the same way.
        batch += "COPY CAR" + number + ".PCX BACKUP > nul\r\n";
        // A name that no listing holds. Its absence has to be answered from what has been read
        // already, since a new read for each miss would break the bound.
        batch += "if exist MISS" + number + ".TXT echo found MISS" + number + "\r\n";
        // The file was made by the COPY just before, after the first files had already gone into
        // backup. The listing therefore has to take in what the batch itself creates without being
        // read again.
        batch += "if not exist BACKUP\\Car" + number + ".Pcx echo not copied " + number + "\r\n";
    }
    // Comes after the files are written and just before the run, so listings left by earlier
    // tests, or taken before the files were there, play no part.
    platform::host::forgetFolderListings();
    const Result result = run(batch);
    // Taken at once after the run, before the listings are forgotten again and before the checks
    // below look into the folders.
    const std::size_t reads = platform::host::folderReads();
    // Leaves the tests that follow no listings of folders that belong to this test.
    platform::host::forgetFolderListings();
    EXPECT_EQ(result.status, 0);
    // COPY's messages go to nul, and the two if lines print only when their check fails, so an
    // empty output means that all 300 checks held.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    for (int i = 0; i < files; ++i) {
        const std::string number = std::to_string(1000 + i);
        // The copy has the spelling of the stored file, not the upper case typed in the batch;
        // looking for it in lower case on a host that tells the two apart proves it.
        EXPECT_EQ(readFile(work / "backup" / ("car" + number + ".pcx")), number);
    }
    EXPECT_LE(reads, 4u) << "the game folder and backup, each read once";
#endif
}

}  // namespace
