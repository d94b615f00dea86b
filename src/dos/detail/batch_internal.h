#pragma once
// Internal to the platform layer: the pieces of the batch interpreter (batch.h) that its
// file commands share with it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos::batch {

// Where a command's output goes: standard output, a file named by redirection (written with
// DOS line ends, as DOS text output), or nowhere (the NUL device).
class Output {
public:
    Output() = default;  // standard output
    ~Output();
    Output(Output&& other) noexcept;
    Output& operator=(Output&& other) noexcept;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // The output a redirection names: "nul" (any extension, any folder) discards, "con" is
    // standard output, any other name a file created anew or, with `append`, added to.
    // Nothing when the file cannot be written (read-only, missing folder).
    static std::optional<Output> redirectedTo(std::string_view target, bool append);

    void write(std::string_view text);
    void line(std::string_view text);
    // The descriptor a child program gets as its standard output; -1 to inherit it.
    int childDescriptor() const { return fd_; }

private:
    int fd_ = -1;  // -1: standard output
    bool dosLineEnds_ = false;
};

// A message of the interpreter, on a line of its own on standard error.
void report(std::string_view message);

// The words of a command's argument text: split at blanks and the DOS delimiters "," ";"
// "=", double quotes grouping blanks into a word and dropped.
std::vector<std::string> argumentWords(std::string_view text);

// The file commands, each given the text after its name.
void copyFiles(std::string_view arguments, Output& out);
void deleteFiles(std::string_view arguments);
void renameFiles(std::string_view arguments);
void makeFolder(std::string_view arguments);
void removeFolder(std::string_view arguments);
void changeFolder(std::string_view arguments, Output& out);

}  // namespace dos::batch
