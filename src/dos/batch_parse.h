#pragma once
// How the race batch interpreter (batch.h) takes a batch file's text apart, with no file or
// program touched: its lines, the words of a command, redirections and pipes, labels, and
// the expansion of %0 to %9, %% and %NAME%, each as COMMAND.COM does it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos::batch {

// Blanks (space, tab), and the delimiters DOS splits parameters at: blanks, "," ";" "=".
bool isBlankChar(char c);
bool isDelimiter(char c);
std::string_view skipBlanks(std::string_view text);

// Words split where `splits` says, double quotes grouping blanks into a word (and dropped).
std::vector<std::string> splitWords(std::string_view text, bool (*splits)(char));
// The words of a command's argument text (and a batch file's parameters): split at the
// delimiters.
std::vector<std::string> argumentWords(std::string_view text);
// The words a native program gets: split at blanks.
std::vector<std::string> programArguments(std::string_view tail);

// The line of `bytes` from `offset`, read in DOS text mode (CRs dropped, the text ends at the
// first Ctrl-Z, a line at a line feed); `offset` moves past it. Nothing at the end.
std::optional<std::string> lineAt(std::string_view bytes, std::size_t& offset);

// A command line split into its command word and the rest (the DOS command tail). The word
// ends at a delimiter; "echo." "cd.." "dir/w" and the like end it at the mark as well.
struct CommandLine {
    std::string word;
    std::string tail;
};
CommandLine splitCommand(std::string_view text);

// "> file", ">> file" and "< file" of a command line.
struct Redirection {
    std::optional<std::string> output;
    bool append = false;
    std::optional<std::string> input;
};
// Takes the redirections out of `text` (outside double quotes); the last of each kind
// counts, as in DOS.
Redirection takeRedirection(std::string& text);

// The parts of a line between pipe signs outside double quotes.
std::vector<std::string> pipeParts(std::string_view text);

// A label line's name: the word after the colon (blanks allowed between), its first eight
// characters in lower case, as DOS compares labels.
std::string labelName(std::string_view text);

// What %NAME% stands for, if anything.
using VariableLookup = std::function<std::optional<std::string>(std::string_view)>;
// A line with %% as a percent sign, %0 to %9 as `parameters` (from %0, after `shifted`
// shifts) and %NAME% as `variable` says; unknown ones and a lone "%" are nothing.
std::string expandLine(std::string_view raw, const std::vector<std::string>& parameters,
                       std::size_t shifted, const VariableLookup& variable);

}  // namespace dos::batch
