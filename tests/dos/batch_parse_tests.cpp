// A batch file's text taken apart in memory: lines, command words, redirections, pipes,
// labels and the expansion of parameters and variables.
#include "dos/batch_parse.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using dos::batch::CommandLine;
using dos::batch::Redirection;

// Each test feeds one or two functions of dos::batch a small table of strings and compares the
// results, with no drive, file or running batch involved. What has to last between calls passes
// through the arguments: lineAt moves an offset that the caller owns, takeRedirection shortens the
// string it is given, and expandLine asks a callback for its variables. The functions are tried
// one at a time, so nothing here fixes the order in which they are applied to a line.
TEST(BatchParse, LinesAreReadFromTheirOffsetInDosTextMode) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // The literal after \x1a is broken in two because b is a hex digit: \x1ab would be read as one
    // escape.
    const std::vector<Case> cases = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},  // LF alone ends a line; the last needs none
        {"a\rb\r\n", {"ab"}},  // a CR alone is dropped
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\r\n\x1a"
         "b\r\n",
         {"a"}},  // the text ends at Ctrl-Z
        {"ab\x1a", {"ab"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        std::size_t offset = 0;
        // An empty line comes back as an optional holding "", so the loop runs past it and ends on
        // nullopt, at the end of the text or at Ctrl-Z.
        while (const auto line = dos::batch::lineAt(c.bytes, offset)) {
            lines.push_back(*line);
        }
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
    // The offset lies after the line feed: what is read next begins there, whatever the
    // bytes before it are by then.
    std::size_t offset = 0;
    ASSERT_TRUE(dos::batch::lineAt("one\r\ntwo\r\n", offset));
    // Three letters, the CR and the LF: the CR is dropped from the line but still counts in the
    // offset.
    EXPECT_EQ(offset, 5u);
    EXPECT_EQ(dos::batch::lineAt("xxxxxthree\r\n", offset), "three");
}

TEST(BatchParse, CommandWordsEndAtDelimitersAndDosMarks) {
    // The tail keeps the character that ended the word, so "echo." stays different from "echo". A
    // dot ends echo and cd but not go05.bat, and cdrom is not cut after cd.
    const std::vector<std::pair<std::string, CommandLine>> cases = {
        {"copy a b", {"copy", " a b"}}, {"  del,a", {"del", ",a"}},
        {"echo.", {"echo", "."}},       {"ECHO:x", {"ECHO", ":x"}},
        {"echo/", {"echo", "/"}},       {"cd..", {"cd", ".."}},
        {"cd\\cars", {"cd", "\\cars"}}, {"md\\new", {"md", "\\new"}},
        {"dir/w", {"dir", "/w"}},       {"echoes x", {"echoes", " x"}},
        {"cdrom", {"cdrom", ""}},       {"go05.bat x=y", {"go05.bat", " x=y"}},
    };
    for (const auto& [text, expected] : cases) {
        const CommandLine split = dos::batch::splitCommand(text);
        EXPECT_EQ(split.word, expected.word) << text;
        EXPECT_EQ(split.tail, expected.tail) << text;
    }
}

TEST(BatchParse, WordsSplitAtDelimitersOrBlanksWithQuotesGrouping) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(dos::batch::argumentWords("a,b;c=d  e\tf"), (Words{"a", "b", "c", "d", "e", "f"}));
    // Runs of delimiters make no empty words, but a quoted nothing is a word of its own.
    EXPECT_EQ(dos::batch::argumentWords("\"a b\",c \"\""), (Words{"a b", "c", ""}));
    EXPECT_EQ(dos::batch::argumentWords(" ,; "), Words{});
    EXPECT_EQ(dos::batch::programArguments("a,b c=d \"e f\""), (Words{"a,b", "c=d", "e f"}));
}

TEST(BatchParse, RedirectionsAreTakenOutAndTheLastOfEachCounts) {
    struct Case {
        std::string line;
        std::string rest;
        // nullopt means no redirection at all; a ">" with no name after it gives "".
        std::optional<std::string> output;
        bool append;
        std::optional<std::string> input;
    };
    const std::vector<Case> cases = {
        {"echo one>out.txt", "echo one", "out.txt", false, std::nullopt},
        {"echo two >> log  x", "echo two   x", "log", true, std::nullopt},
        {"sort < in.txt > out.txt", "sort  ", "out.txt", false, "in.txt"},
        {"echo a > first > second", "echo a  ", "second", false, std::nullopt},
        {"echo \"a > b\"", "echo \"a > b\"", std::nullopt, false, std::nullopt},
        {"echo x >", "echo x ", "", false, std::nullopt},
        {"type<a>>b", "type", "b", true, "a"},
    };
    for (const Case& c : cases) {
        // The call changes its argument, so the case's own line stays whole for the messages.
        std::string text = c.line;
        const Redirection redirection = dos::batch::takeRedirection(text);
        EXPECT_EQ(text, c.rest) << c.line;
        EXPECT_EQ(redirection.output, c.output) << c.line;
        EXPECT_EQ(redirection.append, c.append) << c.line;
        EXPECT_EQ(redirection.input, c.input) << c.line;
    }
}

TEST(BatchParse, PipesSplitOutsideQuotesAndLabelsCompareEightLetters) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(dos::batch::pipeParts("echo y|del *.*"), (Parts{"echo y", "del *.*"}));
    // The parts keep their blanks, and a "|" at the end gives an empty last part.
    EXPECT_EQ(dos::batch::pipeParts("echo \"a|b\" | x|"), (Parts{"echo \"a|b\" ", " x", ""}));
    EXPECT_EQ(dos::batch::pipeParts("echo"), Parts{"echo"});
    EXPECT_EQ(dos::batch::labelName("  Finished_here now"), "finished");
    EXPECT_EQ(dos::batch::labelName("end,x"), "end");
    EXPECT_EQ(dos::batch::labelName(""), "");
}

TEST(BatchParse, ParametersAndVariablesAreExpanded) {
    const std::map<std::string, std::string> variables = {{"RACE", "07"}, {"P", "%1"}};
    const dos::batch::VariableLookup lookup =
        [&](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(std::string(name));
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    };
    const std::vector<std::string> parameters = {"go.bat", "a", "b"};
    struct Case {
        std::string raw;
        // Added to the digit, %0 included: with 1, %0 is parameters[1], "a", and %2 asks for
        // parameters[3], which is past the end and gives nothing.
        std::size_t shifted;
        std::string expanded;
    };
    const std::vector<Case> cases = {
        {"echo %0 %1 %2 [%3]", 0, "echo go.bat a b []"},
        {"echo %0 %1 [%2]", 1, "echo a b []"},
        {"echo 100%%", 0, "echo 100%"},
        {"echo %RACE%-%NONE%-", 0, "echo 07--"},
        {"echo %P%", 0, "echo %1"},  // a value is not expanded again
        {"for %%f in (*.*) do %%f", 0, "for %f in (*.*) do %f"},
        {"echo 50% off", 0, "echo 50 off"},  // a lone "%" is nothing
        {"echo end%", 0, "echo end%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos::batch::expandLine(c.raw, parameters, c.shifted, lookup), c.expanded)
            << c.raw;
    }
}

}  // namespace
