#include "dos/batch.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "dos/detail/batch_internal.h"
#include "dos/dosbox.h"
#include "dos/programs.h"
#include "dos/wildcards.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/host_names.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"

extern char** environ;

namespace dos {

namespace batch {

namespace {

constexpr const char* mForgeName = "m-forge";
// Batch files calling each other deeper than this are stopped rather than exhausting memory.
constexpr int deepestCall = 32;

bool isBlankChar(char c) {
    return c == ' ' || c == '\t';
}

bool isDelimiter(char c) {
    return isBlankChar(c) || c == ',' || c == ';' || c == '=';
}

std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && isBlankChar(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

bool isNulDevice(std::string_view target) {
    const std::string_view name = target.substr(platform::afterLastBackslash(target));
    const std::string base = platform::lowerCase(name.substr(0, name.find('.')));
    return base == "nul";
}

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t done = ::write(fd, text.data(), text.size());
        if (done <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(done));
    }
}

}  // namespace

Output::~Output() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Output::Output(Output&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), dosLineEnds_(other.dosLineEnds_) {}

Output& Output::operator=(Output&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        dosLineEnds_ = other.dosLineEnds_;
    }
    return *this;
}

std::optional<Output> Output::redirectedTo(std::string_view target, bool append) {
    Output out;
    if (platform::lowerCase(target) == "con") {
        return out;
    }
    if (isNulDevice(target)) {
        out.fd_ = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        return out.fd_ >= 0 ? std::optional<Output>(std::move(out)) : std::nullopt;
    }
    const auto attributes = platform::getAttributes(target);
    if (attributes && (*attributes & platform::attrReadOnly) != 0) {
        return std::nullopt;
    }
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    out.fd_ = ::open(platform::hostPath(target).c_str(), flags, 0666);
    out.dosLineEnds_ = true;
    return out.fd_ >= 0 ? std::optional<Output>(std::move(out)) : std::nullopt;
}

void Output::write(std::string_view text) {
    std::fflush(stdout);
    const int fd = fd_ >= 0 ? fd_ : STDOUT_FILENO;
    if (!dosLineEnds_) {
        writeAll(fd, text);
        return;
    }
    std::string translated;
    for (const char c : text) {
        if (c == '\n') {
            translated += '\r';
        }
        translated += c;
    }
    writeAll(fd, translated);
}

void Output::line(std::string_view text) {
    write(std::string(text) + "\n");
}

void report(std::string_view message) {
    std::fflush(stdout);
    writeAll(STDERR_FILENO, std::string(message) + "\n");
}

namespace {

// Words split where `splits` says, double quotes grouping (and dropped).
std::vector<std::string> splitWords(std::string_view text, bool (*splits)(char)) {
    std::vector<std::string> words;
    std::string current;
    bool quoted = false;
    bool inWord = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && splits(c)) {
            if (inWord) {
                words.push_back(current);
                current.clear();
                inWord = false;
            }
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(current);
    }
    return words;
}

}  // namespace

std::vector<std::string> argumentWords(std::string_view text) {
    return splitWords(text, isDelimiter);
}

namespace {

// The variables of a batch run: the program's environment to begin with; set changes them
// for the batch and the programs it starts, not for the program that runs the batch.
class Environment {
public:
    Environment() {
        for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
            entries_.emplace_back(*entry);
        }
    }
    std::optional<std::string> get(std::string_view name) const {
        const auto found = find(name);
        if (found == entries_.end()) {
            return std::nullopt;
        }
        return found->substr(found->find('=') + 1);
    }
    // DOS keeps names in upper case; an empty value removes the variable.
    void set(std::string_view name, std::string_view value) {
        const auto found = find(name);
        if (found != entries_.end()) {
            entries_.erase(found);
        }
        if (!value.empty()) {
            entries_.push_back(upperCase(name) + "=" + std::string(value));
        }
    }
    const std::vector<std::string>& entries() const { return entries_; }

private:
    static std::string upperCase(std::string_view text) {
        std::string upper(text);
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        return upper;
    }
    // The exact name first, else the first name equal without regard to case.
    std::vector<std::string>::const_iterator find(std::string_view name) const {
        const std::string exact = std::string(name) + "=";
        const std::string lower = platform::lowerCase(exact);
        auto caseless = entries_.end();
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            if (entry->starts_with(exact)) {
                return entry;
            }
            if (caseless == entries_.end() &&
                platform::lowerCase(entry->substr(0, exact.size())) == lower) {
                caseless = entry;
            }
        }
        return caseless;
    }
    std::vector<std::string> entries_;
};

// One batch file being run: its lines, its parameters (%0 is its name) and where it is.
struct Frame {
    std::vector<std::string> lines;
    std::vector<std::string> parameters;
    std::size_t shifted = 0;
    std::size_t next = 0;
};

std::optional<Frame> loadFrame(const std::string& name, const std::vector<std::string>& params) {
    platform::File file =
        platform::File::open(name, platform::OpenKind::Read, platform::FileMode::Text);
    if (!file) {
        return std::nullopt;
    }
    Frame frame;
    frame.parameters.push_back(name);
    frame.parameters.insert(frame.parameters.end(), params.begin(), params.end());
    std::string text;
    std::array<char, 8192> block{};
    while (const std::size_t got = file.read(block.data(), block.size())) {
        text.append(block.data(), got);
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        frame.lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return frame;
}

enum class ProgramKind { Batch, Dos, Host };

struct Program {
    ProgramKind kind;
    std::string path;  // the batch file's or DOS program's path text, or the host path
};

bool endsWithBat(std::string_view name) {
    return name.size() > 4 && platform::lowerCase(name.substr(name.size() - 4)) == ".bat";
}

std::optional<Program> classify(const std::string& pathText, const std::string& host) {
    if (endsWithBat(pathText)) {
        return Program{ProgramKind::Batch, pathText};
    }
    if (isDosProgram(host)) {
        return Program{ProgramKind::Dos, pathText};
    }
    if (platform::host::isExecutableFile(host)) {
        return Program{ProgramKind::Host, host};
    }
    return std::nullopt;
}

// The names a command word is tried under: as given, then (without an extension of its
// own) with ".com", ".exe" and ".bat".
std::vector<std::string> candidateNames(std::string_view word) {
    std::vector<std::string> names{std::string(word)};
    const std::string_view name = word.substr(platform::afterLastBackslash(word));
    if (name.find('.') == std::string_view::npos) {
        for (const char* extension : {".com", ".exe", ".bat"}) {
            names.push_back(std::string(word) + extension);
        }
    }
    return names;
}

// The native m-forge: next to this program's executable, else on the PATH.
std::string findMForge(const char* pathList) {
    std::array<char, 4096> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length > 0) {
        std::string folder(self.data(), static_cast<std::size_t>(length));
        folder.resize(folder.rfind('/') + 1);
        const std::string beside = folder + mForgeName;
        if (platform::host::isExecutableFile(beside)) {
            return beside;
        }
    }
    return platform::host::findOnPath(mForgeName, pathList);
}

bool isMForge(std::string_view word) {
    const std::string name = platform::lowerCase(word);
    return name == "m-forge" || name == "m-forge.exe" || name == "m-forge.com";
}

std::optional<Program> findCommand(std::string_view word, const Environment& env) {
    const std::optional<std::string> path = env.get("PATH");
    const char* pathList = path ? path->c_str() : "";
    if (isMForge(word)) {
        const std::string found = findMForge(pathList);
        return found.empty() ? std::nullopt
                             : std::optional<Program>(Program{ProgramKind::Host, found});
    }
    const bool hasFolder = platform::afterLastBackslash(word) != 0;
    for (const std::string& name : candidateNames(word)) {
        if (hasFolder) {
            const std::string host = platform::hostPath(name);
            if (platform::host::isRegularFile(host)) {
                if (auto program = classify(name, host)) {
                    return program;
                }
            }
        } else if (const auto found =
                       platform::host::findEntry("", name, platform::host::isRegularFile)) {
            if (auto program = classify(*found, "./" + *found)) {
                return program;
            }
        }
    }
    if (!hasFolder) {
        const std::string onPath = platform::host::findOnPath(std::string(word), pathList);
        if (!onPath.empty() && !isDosProgram(onPath)) {
            return Program{ProgramKind::Host, onPath};
        }
    }
    return std::nullopt;
}

// A command line split into its command word and the rest (the DOS command tail).
struct CommandLine {
    std::string word;
    std::string tail;
};

// The word ends at a blank or delimiter; "echo." and "cd.." end it at the dot as well.
CommandLine splitCommand(std::string_view text) {
    text = skipBlanks(text);
    std::size_t end = 0;
    while (end < text.size() && !isDelimiter(text[end])) {
        ++end;
    }
    std::string word(text.substr(0, end));
    const std::string lower = platform::lowerCase(word);
    for (const std::string_view name : {"echo", "cd", "chdir", "md", "mkdir", "rd", "rmdir"}) {
        if (lower.size() > name.size() && lower.starts_with(name)) {
            const char next = lower[name.size()];
            const bool echoMark = name == "echo" && std::strchr(".:/[(+", next) != nullptr;
            if (echoMark || (name != "echo" && (next == '.' || platform::isSeparator(next)))) {
                return {word.substr(0, name.size()), std::string(text.substr(name.size()))};
            }
        }
    }
    return {word, std::string(text.substr(end))};
}

// The words a host program gets: split at blanks, double quotes grouping and dropped.
std::vector<std::string> programArguments(std::string_view tail) {
    return splitWords(tail, isBlankChar);
}

struct Redirection {
    std::string target;
    bool append = false;
};

// Takes "> file" and ">> file" out of a command line (outside double quotes); the last one
// counts, as in DOS.
std::optional<Redirection> takeRedirection(std::string& text) {
    std::optional<Redirection> redirection;
    std::string rest;
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        }
        if (quoted || c != '>') {
            rest += c;
            ++i;
            continue;
        }
        Redirection found;
        found.append = i + 1 < text.size() && text[i + 1] == '>';
        i += found.append ? 2 : 1;
        while (i < text.size() && isBlankChar(text[i])) {
            ++i;
        }
        while (i < text.size() && !isBlankChar(text[i]) && text[i] != '>') {
            found.target += text[i++];
        }
        redirection = found;
    }
    text = rest;
    return redirection;
}

class Interpreter {
public:
    int run(const std::string& name, const std::vector<std::string>& parameters) {
        auto frame = loadFrame(name, parameters);
        if (!frame) {
            return -1;
        }
        runFrame(*frame, 0);
        return errorLevel_;
    }

private:
    void runFrame(Frame& frame, int depth) {
        while (frame.next < frame.lines.size() && !exitRequested_) {
            const std::string line = frame.lines[frame.next++];
            runLine(frame, line, depth);
        }
    }

    void runLine(Frame& frame, std::string_view raw, int depth) {
        const std::string expanded = expand(frame, raw);
        std::string_view text = skipBlanks(expanded);
        bool quiet = false;
        while (!text.empty() && text.front() == '@') {
            quiet = true;
            text = skipBlanks(text.substr(1));
        }
        if (text.empty() || text.front() == ':') {
            return;
        }
        if (echoOn_ && !quiet) {
            Output().line(platform::currentFolder() + ">" + std::string(text));
        }
        runCommand(frame, text, depth);
    }

    // %% is a percent sign, %0 to %9 the parameters (after shifts), %NAME% a variable;
    // unknown ones are empty.
    std::string expand(const Frame& frame, std::string_view raw) const {
        std::string text;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '%' || i + 1 >= raw.size()) {
                text += raw[i];
                continue;
            }
            const char next = raw[i + 1];
            if (next == '%') {
                text += '%';
                ++i;
            } else if (next >= '0' && next <= '9') {
                const std::size_t index = frame.shifted + static_cast<std::size_t>(next - '0');
                if (index < frame.parameters.size()) {
                    text += frame.parameters[index];
                }
                ++i;
            } else if (const std::size_t close = raw.find('%', i + 1);
                       close != std::string_view::npos) {
                text += env_.get(raw.substr(i + 1, close - i - 1)).value_or("");
                i = close;
            }
        }
        return text;
    }

    void runCommand(Frame& frame, std::string_view text, int depth) {
        const CommandLine command = splitCommand(text);
        const std::string name = platform::lowerCase(command.word);
        if (name == "rem") {
            return;
        }
        if (name == "if") {
            runIf(frame, command.tail, depth);
            return;
        }
        if (name == "goto") {
            goTo(frame, command.tail);
            return;
        }
        std::string line(text);
        const std::optional<Redirection> redirection = takeRedirection(line);
        std::optional<Output> out = Output();
        if (redirection) {
            out = Output::redirectedTo(redirection->target, redirection->append);
            if (!out) {
                report("platform::File creation error - " + redirection->target);
                return;
            }
        }
        const CommandLine bare = splitCommand(line);
        const bool viaCall = platform::lowerCase(bare.word) == "call";
        const CommandLine called = viaCall ? splitCommand(bare.tail) : bare;
        if (!called.word.empty() &&
            !runBuiltIn(frame, platform::lowerCase(called.word), called.tail, *out)) {
            runProgram(frame, called, *out, viaCall, depth);
        }
    }

    bool runBuiltIn(Frame& frame, const std::string& name, std::string_view tail, Output& out) {
        if (name == "echo") {
            echo(tail, out);
        } else if (name == "cls") {
            platform::clearConsole();
        } else if (name == "pause") {
            pause(out);
        } else if (name == "copy") {
            copyFiles(tail, out);
        } else if (name == "del" || name == "erase") {
            deleteFiles(tail);
        } else if (name == "ren" || name == "rename") {
            renameFiles(tail);
        } else if (name == "md" || name == "mkdir") {
            makeFolder(tail);
        } else if (name == "rd" || name == "rmdir") {
            removeFolder(tail);
        } else if (name == "cd" || name == "chdir") {
            changeFolder(tail, out);
        } else if (name == "set") {
            set(tail, out);
        } else if (name == "shift") {
            ++frame.shifted;
        } else if (name == "exit") {
            exitRequested_ = true;
        } else {
            return false;
        }
        return true;
    }

    void echo(std::string_view tail, Output& out) {
        const std::string_view text = tail.empty() ? tail : tail.substr(1);
        const std::string word = platform::lowerCase(skipBlanks(tail));
        if (tail.empty() || skipBlanks(tail).empty()) {
            out.line(echoOn_ ? "ECHO is on" : "ECHO is off");
        } else if (tail.front() != '.' && (word == "on" || word == "off")) {
            echoOn_ = word == "on";
        } else {
            out.line(text);
        }
    }

    void pause(Output& out) {
        out.write("Press any key to continue . . .");
        if (::isatty(STDIN_FILENO) != 0) {
            platform::readKeyByte();
        }
        out.line("");
    }

    void set(std::string_view tail, Output& out) {
        tail = skipBlanks(tail);
        if (tail.empty()) {
            for (const std::string& entry : env_.entries()) {
                out.line(entry);
            }
            return;
        }
        const std::size_t equals = tail.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            report("Syntax error");
            return;
        }
        env_.set(tail.substr(0, equals), tail.substr(equals + 1));
    }

    void goTo(Frame& frame, std::string_view tail) {
        std::string_view label = skipBlanks(tail);
        if (!label.empty() && label.front() == ':') {
            label.remove_prefix(1);
        }
        const std::string wanted =
            platform::lowerCase(label.substr(0, label.find_first_of(" \t,;=")));
        for (std::size_t i = 0; i < frame.lines.size(); ++i) {
            const std::string_view line = skipBlanks(frame.lines[i]);
            if (line.empty() || line.front() != ':') {
                continue;
            }
            const std::string_view name = line.substr(1);
            if (platform::lowerCase(name.substr(0, name.find_first_of(" \t,;="))) == wanted) {
                frame.next = i + 1;
                return;
            }
        }
        report("Label not found");
        frame.next = frame.lines.size();
    }

    // if [not] exist NAME, if [not] errorlevel N, if [not] A==B, then the command.
    void runIf(Frame& frame, std::string_view tail, int depth) {
        std::string_view rest = skipBlanks(tail);
        bool negate = false;
        if (takeKeyword(rest, "not")) {
            negate = true;
        }
        std::optional<bool> holds;
        if (takeKeyword(rest, "exist")) {
            holds = nameExists(takeWord(rest));
        } else if (takeKeyword(rest, "errorlevel")) {
            const std::string number = takeWord(rest);
            if (!number.empty()) {
                holds = errorLevel_ >= platform::parseDecimal(number);
            }
        } else {
            holds = compareStrings(rest);
        }
        rest = skipBlanks(rest);
        if (!holds || rest.empty()) {
            report("Syntax error");
            return;
        }
        if (*holds != negate) {
            runCommand(frame, rest, depth);
        }
    }

    static bool takeKeyword(std::string_view& text, std::string_view keyword) {
        if (text.size() <= keyword.size() ||
            platform::lowerCase(text.substr(0, keyword.size())) != keyword ||
            !isDelimiter(text[keyword.size()])) {
            return false;
        }
        text = skipBlanks(text.substr(keyword.size() + 1));
        return true;
    }

    static std::string takeWord(std::string_view& text) {
        text = skipBlanks(text);
        std::size_t end = 0;
        while (end < text.size() && !isDelimiter(text[end])) {
            ++end;
        }
        std::string word(text.substr(0, end));
        text.remove_prefix(end);
        return word;
    }

    // "exist" finds files (wildcards too); FOLDER\NUL stands for an existing folder.
    static bool nameExists(const std::string& name) {
        if (name.empty()) {
            return false;
        }
        if (isNulDevice(name) && platform::afterLastBackslash(name) != 0) {
            return platform::exists(name.substr(0, platform::afterLastBackslash(name)));
        }
        return !matchingFiles(name).empty();
    }

    // A==B, each side one word (double quotes keep blanks in it), compared as written.
    static std::optional<bool> compareStrings(std::string_view& text) {
        const auto takeSide = [](std::string_view& from, bool left) {
            std::string side;
            bool quoted = false;
            while (!from.empty()) {
                const char c = from.front();
                if (!quoted && (isBlankChar(c) || (left && from.starts_with("==")))) {
                    break;
                }
                if (c == '"') {
                    quoted = !quoted;
                }
                side += c;
                from.remove_prefix(1);
            }
            return side;
        };
        const std::string left = takeSide(text, true);
        text = skipBlanks(text);
        if (!text.starts_with("==")) {
            return std::nullopt;
        }
        text = skipBlanks(text.substr(2));
        const std::string right = takeSide(text, false);
        return left == right;
    }

    void runProgram(Frame& frame, const CommandLine& command, Output& out, bool viaCall,
                    int depth) {
        const std::optional<Program> program = findCommand(command.word, env_);
        if (!program) {
            report("Bad command or file name");
            return;
        }
        if (program->kind == ProgramKind::Batch) {
            runBatch(frame, program->path, command.tail, viaCall, depth);
            return;
        }
        const platform::host::ChildSetup setup{out.childDescriptor(), &env_.entries()};
        int status = runNotStarted;
        if (program->kind == ProgramKind::Dos) {
            if (platform::afterLastBackslash(program->path) != 0) {
                report("A DOS program is run from the current folder only - " + command.word);
                return;
            }
            status = runDosProgram(program->path, command.tail, setup);
        } else {
            std::vector<std::string> argv{program->path};
            const std::vector<std::string> words = programArguments(command.tail);
            argv.insert(argv.end(), words.begin(), words.end());
            status = platform::host::runChild(program->path, argv, setup);
        }
        if (status < 0) {
            report(runFailureText(status));
            return;
        }
        errorLevel_ = status & 0xff;
    }

    // Another batch file: with call it runs and this one goes on after it; without, it takes
    // this one's place, as in DOS.
    void runBatch(Frame& frame, const std::string& name, std::string_view tail, bool viaCall,
                  int depth) {
        auto other = loadFrame(name, programArguments(tail));
        if (!other) {
            report("Bad command or file name");
            return;
        }
        if (!viaCall) {
            frame = std::move(*other);
            return;
        }
        if (depth >= deepestCall) {
            report("Batch files call each other too deeply - " + name);
            return;
        }
        runFrame(*other, depth + 1);
    }

    Environment env_;
    bool echoOn_ = true;
    bool exitRequested_ = false;
    int errorLevel_ = 0;
};

}  // namespace

}  // namespace batch

int interpretBatchFile(std::string_view name, const std::vector<std::string>& parameters) {
    const std::string startFolder = platform::currentFolder();
    const int status = batch::Interpreter().run(std::string(name), parameters);
    [[maybe_unused]] const int back = ::chdir(startFolder.c_str());
    return status;
}

}  // namespace dos
