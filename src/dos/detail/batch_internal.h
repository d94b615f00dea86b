#pragma once
// Internal to the DOS layer: the pieces of the batch interpreter (batch.h) that its file
// commands share with it.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/batch_parse.h"
#include "dos/drive.h"
#include "platform/files.h"

namespace dos::batch {

// The byte Ctrl-C gives at a question.
constexpr int ctrlC = 3;

// Where a command's output goes: standard output, a file named by redirection (written with
// DOS line ends, as DOS text output, within the drive's space), nowhere (the NUL device), or
// kept as text for the next command of a pipe.
class Output {
public:
    Output() = default;  // standard output
    static Output nowhere();
    static Output toFile(platform::File file, Drive& drive);
    static Output kept();

    void write(std::string_view text);
    // Bytes as they are, without DOS line ends put in (what TYPE shows).
    void writeBytes(std::string_view bytes);
    void line(std::string_view text);
    // The descriptor a child program gets as its standard output (-1: this program's own),
    // and what it wrote there taken in afterwards.
    int childDescriptor();
    void takeChildOutput();
    // The text kept for a pipe.
    const std::string& keptText() const { return kept_; }

private:
    enum class Kind { Standard, Nowhere, File, Kept };
    void writeToFile(std::string_view bytes);
    Kind kind_ = Kind::Standard;
    platform::File file_;
    Drive* drive_ = nullptr;    // for File: whose space the bytes take
    bool full_ = false;         // for File: the drive's space was told to be used up
    platform::File childFile_;  // for Nowhere and Kept: what a child writes
    std::string kept_;
};

// Where a command's questions (del's, pause, choice) and a child's standard input come
// from: the keyboard (standard input), or a text (a file given by "<", or a pipe's output).
class Input {
public:
    Input() = default;
    static Input ofText(std::string text);
    // The next byte, or -1 at the end; Ctrl-C at the terminal reads as byte 3.
    int key();
    // The same, waiting for the keyboard at most `milliseconds` (negative: without limit);
    // platform::keyTimedOut when no key came in time. A text's bytes are there at once.
    int keyWithin(int milliseconds);
    // The descriptor a child program gets as its standard input (-1: this program's own).
    int childDescriptor();
    // The time spent waiting for the keyboard.
    std::chrono::steady_clock::duration waited() const { return waited_; }

private:
    std::optional<std::string> text_;
    std::chrono::steady_clock::duration waited_{};
    std::size_t next_ = 0;
    platform::File childFile_;
};

// What one command works with: the drive, its output and input.
struct Command {
    Drive& drive;
    Output& out;
    Input& in;
};

// Room on the command's drive for `bytes` more, taken; "Insufficient disk space" on the
// command's output when there is none.
bool roomFor(Command& command, std::uint64_t bytes);

// A message of the interpreter itself, on a line of its own on standard error (the screen,
// whatever the line's redirection).
void report(std::string_view message);

// A file's length; nothing when it cannot be opened.
std::optional<std::uint64_t> lengthOf(const Command& command, const DrivePath& file);

// Whether the folder a name lies in exists: a device (NUL, CON, ...) is in every folder that
// exists and nowhere else.
bool inExistingFolder(const Drive& drive, const DriveName& name);

// A DOS path text resolved on the drive; nothing after the command's message for another
// drive.
std::optional<DriveName> resolveName(Command& command, std::string_view dosPath);

// One file a name or wildcard pattern stands for: the name to show (the pattern's folder
// part as written and the file's name) and its path on the drive.
struct MatchedFile {
    std::string shown;
    DrivePath path;
};
// The regular files a path text names: with wildcards in its last name, every matching file
// of that folder (except names that begin with "."), in byte order of their names; else the
// one file when it exists. Nothing after the command's message for another drive.
std::optional<std::vector<MatchedFile>> matchingFiles(Command& command, std::string_view pattern);

// The file commands, each given the text after its name.
void copyFiles(Command& command, std::string_view arguments);
void deleteFiles(Command& command, std::string_view arguments);
void renameFiles(Command& command, std::string_view arguments);
void makeFolder(Command& command, std::string_view arguments);
void removeFolder(Command& command, std::string_view arguments);
void changeFolder(Command& command, std::string_view arguments);
void typeFile(Command& command, std::string_view arguments);
void changeAttributes(Command& command, std::string_view arguments);
void moveFiles(Command& command, std::string_view arguments);
// DIR, in batch_dir.cpp.
void listFolder(Command& command, std::string_view arguments);

}  // namespace dos::batch
