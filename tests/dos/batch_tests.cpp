#include "dos/batch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/folders.h"
#include "support/environment.h"
#include "testkit/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EnvironmentVariable;
using testing_support::makeReadOnly;
using testing_support::readFile;
using testing_support::StreamRedirect;
using testing_support::TempFolder;
using testing_support::writeFile;
using testing_support::writeScript;

struct BatchCase {
    const char* name;
    std::string batch;  // test.bat, byte for byte
    std::vector<std::pair<std::string, std::string>> files{};
    std::vector<std::string> parameters{};
    std::string input{};                // standard input (not a terminal)
    std::string out{};                  // the whole standard output; "{work}" is the folder
    std::vector<std::string> errors{};  // lines standard error holds
    // Files afterwards: their bytes, or nothing for a file that must not exist.
    std::vector<std::pair<std::string, std::optional<std::string>>> after{};
    int status = 0;
    std::vector<std::string> readOnly{};
    std::vector<std::string> folders{};
};

void PrintTo(const BatchCase& c, std::ostream* out) {
    *out << c.name;
}

std::string replaced(std::string text, std::string_view mark, const std::string& by) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.replace(at, mark.size(), by);
        at += by.size();
    }
    return text;
}

// A batch file run in a folder of its own ("work"), with its output and messages taken into
// files beside that folder, and small host programs there: showargs (its arguments, one a
// line), three (ends with status 3) and showvar (the variable RACE).
class BatchRun : public ::testing::TestWithParam<BatchCase> {
protected:
    void SetUp() override {
        fs::create_directories(work);
        fs::current_path(work);
        writeScript(work / "showargs", "printf '%s\\n' \"$@\"\n");
        writeScript(work / "three", "exit 3\n");
        writeScript(work / "showvar", "printf '%s\\n' \"$RACE\"\n");
    }

    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    Result run(const std::string& batch, const std::vector<std::string>& parameters = {},
               const std::string& input = "") {
        writeFile(work / "test.bat", batch);
        writeFile(temp / "input", input);
        int status = 0;
        {
            const StreamRedirect in(STDIN_FILENO, temp / "input");
            const StreamRedirect out(STDOUT_FILENO, temp / "out");
            const StreamRedirect err(STDERR_FILENO, temp / "err");
            status = dos::interpretBatchFile("test.bat", parameters);
        }
        return {status, readFile(temp / "out"), readFile(temp / "err")};
    }

    TempFolder temp;
    fs::path work = temp / "work";
};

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
    const Result result = run(c.batch, c.parameters, c.input);

    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, replaced(c.out, "{work}", work.string()));
    for (const std::string& error : c.errors) {
        EXPECT_NE(result.err.find(error + "\n"), std::string::npos)
            << "missing \"" << error << "\" in:\n"
            << result.err;
    }
    if (c.errors.empty()) {
        EXPECT_EQ(result.err, "");
    }
    for (const auto& [name, bytes] : c.after) {
        if (bytes) {
            EXPECT_EQ(readFile(work / name), *bytes) << name;
        } else {
            EXPECT_FALSE(fs::exists(work / name)) << name;
        }
    }
    EXPECT_EQ(fs::path(platform::currentFolder()), work);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BatchRun,
    ::testing::Values(
        BatchCase{.name = "echo_forms",
                  .batch = "@echo off\r\necho hello  world\r\necho.\r\necho\r\necho on\r\necho\r\n",
                  .out = "hello  world\n\nECHO is off\n{work}>echo\nECHO is on\n"},
        BatchCase{.name = "echo_on_shows_lines_but_at_hides_one",
                  .batch = "echo one\r\n@echo two\r\n",
                  .out = "{work}>echo one\none\ntwo\n"},
        BatchCase{.name = "rem_does_nothing",
                  .batch = "@echo off\r\nrem copy a.txt b.txt > made.txt\r\nREM del a.txt\r\n",
                  .files = {{"a.txt", "A"}},
                  .after = {{"a.txt", "A"}, {"b.txt", std::nullopt}, {"made.txt", std::nullopt}}},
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
                  .out = "        0 file(s) copied\n        0 file(s) copied\n"
                         "        0 file(s) copied\n",
                  .errors = {"File not found - missing.txt", "File cannot be copied onto itself",
                             "Access denied - ro.txt"},
                  .after = {{"x.txt", std::nullopt},
                            {"a.txt", "A"},
                            {"ro.txt", "old"},
                            {"ro.$$$", std::nullopt}},
                  .readOnly = {"ro.txt"}},
        BatchCase{.name = "del_wildcards_skip_read_only_files",
                  .batch = "@echo off\r\ndel *.tmp\r\nerase none.txt\r\n",
                  .files = {{"a.tmp", "a"}, {"b.TMP", "b"}, {"c.txt", "c"}, {"ro.tmp", "r"}},
                  .errors = {"Access denied - ro.tmp", "File not found"},
                  .after = {{"a.tmp", std::nullopt},
                            {"b.TMP", std::nullopt},
                            {"c.txt", "c"},
                            {"ro.tmp", "r"}},
                  .readOnly = {"ro.tmp"}},
        BatchCase{.name = "del_of_every_file_asks_and_no_keeps_them",
                  .batch = "@erase *.*\r\n",
                  .files = {{"a.txt", "a"}, {"b", "b"}},
                  .input = "n",
                  .errors = {"All files in directory will be deleted!"},
                  .after = {{"a.txt", "a"}, {"b", "b"}}},
        BatchCase{.name = "del_of_every_file_asks_and_yes_deletes_them",
                  .batch = "@del *.*\r\n",
                  .files = {{"a.txt", "a"}, {"b", "b"}},
                  .input = "y",
                  .errors = {"All files in directory will be deleted!"},
                  .after = {{"a.txt", std::nullopt}, {"b", std::nullopt}}},
        BatchCase{.name = "ren_and_rename_with_wildcards",
                  .batch = "@echo off\r\nren a.txt b.txt\r\nrename x.txt keep.old\r\n"
                           "ren *.txt *.old\r\nren none.txt other.txt\r\n",
                  .files = {{"a.txt", "A"}, {"x.txt", "X"}, {"y.txt", "Y"}, {"keep.old", "K"}},
                  .errors = {"Duplicate file name or file not found"},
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
                  .out = "{work}\n",
                  .errors = {"Invalid path, not directory,", "Unable to create directory",
                             "Invalid directory"},
                  .after = {{"sub/f.txt", "in \r\n"}, {"empty", std::nullopt}}},
        BatchCase{.name = "if_exist",
                  .batch = "@echo off\r\nif exist a.txt echo 1\r\nif exist A.TXT echo 2\r\n"
                           "if exist *.txt echo 3\r\nif not exist b.txt echo 4\r\n"
                           "if exist b.txt echo 5\r\nif exist sub\\nul echo 6\r\n"
                           "if not exist none\\nul echo 7\r\nif exist b.txt echo x > made.txt\r\n",
                  .files = {{"a.txt", "a"}},
                  .out = "1\n2\n3\n4\n6\n7\n",
                  .after = {{"made.txt", std::nullopt}},
                  .folders = {"sub"}},
        BatchCase{.name = "if_errorlevel_after_a_program",
                  .batch = "@echo off\r\nthree\r\nif errorlevel 3 echo ge3\r\n"
                           "if errorlevel 4 echo ge4\r\nif not errorlevel 4 echo lt4\r\n",
                  .out = "ge3\nlt4\n",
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
        BatchCase{.name = "if_compares_as_written",
                  .batch = "@echo off\r\nif a==A echo same\r\nif not a == A echo differ\r\n"
                           "if \"a b\"==\"a b\" echo quoted\r\n",
                  .out = "differ\nquoted\n"},
        BatchCase{.name = "goto_a_missing_label_ends_the_batch",
                  .batch = "@echo off\r\ngoto nowhere\r\necho after\r\n",
                  .errors = {"Label not found"}},
        BatchCase{.name = "parameters_and_shift",
                  .batch = "@echo off\r\necho %0 %1 %2\r\nshift\r\necho %1 %2.\r\necho 100%%\r\n",
                  .parameters = {"a", "b"},
                  .out = "test.bat a b\nb .\n100%\n"},
        BatchCase{.name = "set_and_variables_reach_programs",
                  .batch = "@echo off\r\nset race=07\r\necho race %RACE% %race% [%UNSET%]\r\n"
                           "showvar\r\nset RACE=\r\nshowvar\r\nset =x\r\n",
                  .out = "race 07 07 []\n07\n\n",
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
                           "showargs x \"y z\" > args.txt\r\necho no > missing\\x.txt\r\n",
                  .out = "\"a > b\"\n",
                  .errors = {"File creation error - missing\\x.txt"},
                  .after = {{"out.txt", "one\r\ntwo \r\n"},
                            {"sub/out2.txt", "three \r\n"},
                            {"NUL", std::nullopt},
                            {"b", std::nullopt},
                            {"args.txt", "x\ny z\n"}},
                  .folders = {"sub"}},
        BatchCase{.name = "unknown_commands_are_reported_and_nothing_reaches_a_shell",
                  .batch = "@echo off\r\nnosuchcommand arg\r\necho $(touch pwned) `touch p2`\r\n"
                           "showargs a;touch x > args.txt\r\nshowargs $HOME > home.txt\r\n"
                           "echo still here\r\n",
                  .out = "$(touch pwned) `touch p2`\nstill here\n",
                  .errors = {"Bad command or file name"},
                  .after = {{"pwned", std::nullopt},
                            {"p2", std::nullopt},
                            {"x", std::nullopt},
                            {"args.txt", "a;touch\nx\n"},
                            {"home.txt", "$HOME\n"}}},
        BatchCase{.name = "program_names_without_regard_to_case",
                  .batch = "@echo off\r\nSHOWARGS one\r\nShowArgs.\r\n",
                  .out = "one\n",
                  .errors = {"Bad command or file name"}},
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

TEST_F(BatchRun, ProgramsOnThePathAndTheNativeMForge) {
    const fs::path bin = temp / "bin";
    writeScript(bin / "tool", "printf 'tool %s\\n' \"$@\"\n");
    writeScript(bin / "m-forge", "printf 'm-forge %s\\n' \"$@\"\nexit 1\n");
    const EnvironmentVariable path("PATH", bin.c_str());
    const Result result =
        run("@echo off\r\ntool hi\r\nM-Forge wvydh78.pck -p > mf.txt\r\n"
            "if errorlevel 1 echo refused\r\nset PATH=\r\ntool again\r\n");
    EXPECT_EQ(result.out, "tool hi\nrefused\n");
    EXPECT_EQ(result.err, "Bad command or file name\n");
    EXPECT_EQ(readFile(work / "mf.txt"), "m-forge wvydh78.pck\nm-forge -p\n");
    EXPECT_EQ(result.status, 1);
}

TEST_F(BatchRun, SetChangesNothingOutsideTheBatch) {
    const EnvironmentVariable race("RACE", "outer");
    run("@set RACE=inner\r\n@set NEW=1\r\n");
    EXPECT_STREQ(std::getenv("RACE"), "outer");
    EXPECT_EQ(std::getenv("NEW"), nullptr);
}

TEST_F(BatchRun, AFileThatCannotBeReadGivesMinusOne) {
    EXPECT_EQ(dos::interpretBatchFile("missing.bat"), -1);
}

}  // namespace
