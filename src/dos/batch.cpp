#include "dos/batch.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <unordered_map>
#include <utility>

#include "dos/batch_parse.h"
#include "dos/detail/batch_internal.h"
#include "dos/dosbox.h"
#include "dos/programs.h"
#include "dos/wildcards.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/interrupts.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/text.h"

namespace dos {

namespace batch {

namespace {

using Kind = platform::ConfinedTree::Kind;

constexpr const char* mForgeName = "m-forge";
// Batch files calling each other deeper than this are stopped rather than exhausting memory.
constexpr int deepestCall = 32;
// COMMAND.COM reads a command line into 127 characters; the rest of a longer one is lost.
constexpr std::size_t longestCommandLine = 127;
// The largest environment DOS gives COMMAND.COM.
constexpr std::size_t environmentSpace = 32 * 1024;

// The variables of a batch run: the program's environment to begin with; set changes them
// for the batch alone: neither the program that runs the batch nor a program the batch
// starts sees them.
class Environment {
public:
    Environment()
        : entries_(platform::environmentEntries()), space_(std::max(environmentSpace, size())) {}
    std::optional<std::string> get(std::string_view name) const {
        const auto found = find(name);
        if (found == entries_.end()) {
            return std::nullopt;
        }
        return found->substr(found->find('=') + 1);
    }
    // DOS keeps names in upper case; an empty value removes the variable. False (nothing
    // changed) when the environment would outgrow its space.
    bool set(std::string_view name, std::string_view value) {
        const auto found = find(name);
        const std::string entry = platform::upperCase(name) + "=" + std::string(value);
        const std::size_t without = size() - (found == entries_.end() ? 0 : found->size() + 1);
        if (!value.empty() && without + entry.size() + 1 > space_) {
            return false;
        }
        if (found != entries_.end()) {
            entries_.erase(found);
        }
        if (!value.empty()) {
            entries_.push_back(entry);
        }
        return true;
    }
    const std::vector<std::string>& entries() const { return entries_; }

private:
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
    // The bytes the entries take in a DOS environment, each ended by a zero byte.
    std::size_t size() const {
        std::size_t total = 0;
        for (const std::string& entry : entries_) {
            total += entry.size() + 1;
        }
        return total;
    }
    std::vector<std::string> entries_;
    std::size_t space_;  // the environment's space: DOS's, or what the program was given
};

// One batch file being run. DOS reads a batch file a line at a time from the byte offset
// where the last line ended, so a batch that rewrites or lengthens itself goes on at that
// offset; its bytes are read again after every change on the drive. %0 is its name.
struct Frame {
    DrivePath file;
    std::string bytes;               // the file as last read
    std::uint64_t readAtChange = 0;  // the drive's change count then
    std::size_t offset = 0;          // where the next line begins
    std::vector<std::string> parameters;
    std::size_t shifted = 0;
    bool inFor = false;  // a FOR of this file runs: it cannot hold another
    // Where the line after each label begins, the first label of a name from the top; made
    // at the first goto after `bytes` were read with other contents.
    std::optional<std::unordered_map<std::string, std::size_t>> labels;
};

// The labels of a batch file's bytes: each label's name (as goto compares it) and the offset
// of the line after the first label of that name.
std::unordered_map<std::string, std::size_t> labelTable(std::string_view bytes) {
    std::unordered_map<std::string, std::size_t> labels;
    std::size_t offset = 0;
    while (const std::optional<std::string> text = lineAt(bytes, offset)) {
        const std::string_view line = skipBlanks(*text);
        if (!line.empty() && line.front() == ':') {
            labels.emplace(labelName(line.substr(1)), offset);
        }
    }
    return labels;
}

std::optional<Frame> loadFrame(const Drive& drive, const DrivePath& file, const std::string& name,
                               const std::vector<std::string>& params) {
    auto bytes = drive.tree().readWholeFile(file);
    if (!bytes) {
        return std::nullopt;
    }
    Frame frame;
    frame.file = file;
    frame.bytes = std::move(*bytes);
    frame.readAtChange = drive.changes();
    frame.parameters.push_back(name);
    frame.parameters.insert(frame.parameters.end(), params.begin(), params.end());
    return frame;
}

enum class ProgramKind { Batch, Dos, MForge };

struct Program {
    ProgramKind kind;
    DrivePath path;        // the batch file or DOS program on the drive
    std::string hostPath;  // the native m-forge
};

bool hasExtension(std::string_view name, std::string_view extension) {
    return name.size() > extension.size() &&
           platform::lowerCase(name.substr(name.size() - extension.size())) == extension;
}

// The native m-forge (m-forge.exe on Windows): the one the setting names, else the one next
// to this program's executable; never one of a PATH, which a batch file could change.
std::string findMForge(const BatchSetting& setting) {
    const std::string path =
        !setting.mForge.empty()
            ? setting.mForge
            : platform::host::besideOwnExecutable(platform::host::programFileName(mForgeName));
    return !path.empty() && platform::host::isExecutableFile(path) ? path : std::string();
}

bool isMForge(std::string_view word) {
    const std::string name = platform::lowerCase(word);
    return name == "m-forge" || name == "m-forge.exe" || name == "m-forge.com";
}

// A file of the drive that DOS runs: a batch file, or a DOS program (a host executable of
// the same name is no DOS program and never runs).
std::optional<Program> classify(const Drive& drive, const DrivePath& file) {
    if (hasExtension(file.back(), ".bat")) {
        return Program{ProgramKind::Batch, file, {}};
    }
    platform::File opened = drive.tree().openForReading(file, platform::FileMode::Binary);
    std::string head(4, '\0');
    head.resize(opened ? opened.read(head.data(), head.size()) : 0);
    if (isDosProgramImage(head, file.back())) {
        return Program{ProgramKind::Dos, file, {}};
    }
    return std::nullopt;
}

// The program a command word names in the current folder, or where the word's own folder
// says: the name as given when it has an extension, else with ".com", ".exe" and ".bat" in
// that order.
std::optional<Program> findInFolder(Command& command, std::string_view word) {
    DriveError error = DriveError::None;
    const auto name = command.drive.resolve(word, error);
    if (!name || name->path.empty() || name->device || hasWildcards(word)) {
        return std::nullopt;
    }
    const bool hasOwnExtension = name->path.back().find('.') != std::string::npos;
    std::vector<std::string> candidates{std::string(word)};
    if (!hasOwnExtension) {
        candidates = {std::string(word) + ".com", std::string(word) + ".exe",
                      std::string(word) + ".bat"};
    }
    for (const std::string& candidate : candidates) {
        const auto file = command.drive.resolve(candidate, error);
        if (file && command.drive.tree().kindOf(file->path) == Kind::File) {
            if (auto program = classify(command.drive, file->path)) {
                return program;
            }
        }
    }
    return std::nullopt;
}

// The program a command word names, as DOS looks for it: the name as given when it has an
// extension, else with ".com", ".exe" and ".bat" in that order; in the current folder, or
// where the word's own folder says; a bare name then in each folder of `pathList` (the
// batch's PATH, folders of the drive separated by ";"). Only files of the drive are looked at.
std::optional<Program> findCommand(Command& command, std::string_view word,
                                   const BatchSetting& setting, std::string_view pathList) {
    if (isMForge(word)) {
        const std::string found = findMForge(setting);
        return found.empty() ? std::nullopt
                             : std::optional<Program>(Program{ProgramKind::MForge, {}, found});
    }
    if (auto program = findInFolder(command, word)) {
        return program;
    }
    if (word.find_first_of("\\/:") != std::string_view::npos) {
        return std::nullopt;
    }
    for (const std::string& folder : splitWords(pathList, [](char c) { return c == ';'; })) {
        if (auto program = findInFolder(command, platform::joinPath(folder, std::string(word)))) {
            return program;
        }
    }
    return std::nullopt;
}

bool isPlainName(std::string_view word) {
    return word.find_first_of("\\/:") == std::string_view::npos && word != "..";
}

// CHOICE's switches and text.
struct ChoiceRequest {
    std::string keys = "YN";
    bool showKeys = true;
    bool caseSensitive = false;
    std::optional<char> timeoutKey;
    int timeoutSeconds = 0;
    std::string text;
};

// "/T:c,nn": the key taken after nn seconds (0 to 99).
void takeChoiceTimeout(ChoiceRequest& request, std::string_view value) {
    if (value.empty()) {
        return;
    }
    request.timeoutKey = value.front();
    const std::size_t comma = value.find(',');
    if (comma != std::string_view::npos) {
        request.timeoutSeconds = static_cast<int>(
            std::clamp<std::int64_t>(platform::parseDecimal(value.substr(comma + 1)), 0, 99));
    }
}

ChoiceRequest parseChoice(std::string_view tail) {
    ChoiceRequest request;
    std::string text;
    for (const std::string& word : splitWords(tail, isBlankChar)) {
        const std::string lower = platform::lowerCase(word);
        if (lower.starts_with("/c")) {
            request.keys = word.substr(word.size() > 2 && word[2] == ':' ? 3 : 2);
        } else if (lower == "/n") {
            request.showKeys = false;
        } else if (lower == "/s") {
            request.caseSensitive = true;
        } else if (lower.starts_with("/t")) {
            takeChoiceTimeout(
                request, std::string_view(word).substr(word.size() > 2 && word[2] == ':' ? 3 : 2));
        } else {
            text += (text.empty() ? "" : " ") + word;
        }
    }
    request.text = text;
    if (!request.caseSensitive) {
        request.keys = platform::upperCase(request.keys);  // shown and compared in capitals
    }
    return request;
}

// The key's place among CHOICE's keys.
std::optional<std::size_t> choiceIndex(const ChoiceRequest& request, int key) {
    if (key < 0) {
        return std::nullopt;
    }
    std::string typed(1, static_cast<char>(key));
    if (!request.caseSensitive) {
        typed = platform::upperCase(typed);
    }
    const std::size_t found = request.keys.find(typed.front());
    return found == std::string::npos ? std::nullopt : std::optional<std::size_t>(found);
}

class Interpreter {
public:
    Interpreter(Drive& drive, const BatchSetting& setting, platform::InterruptWatch& watch)
        : drive_(drive), setting_(setting), watch_(watch) {
        drive_.limitSpace(setting.spaceLimit);
    }

    int run(std::string_view name, const std::vector<std::string>& parameters) {
        DriveError error = DriveError::None;
        const auto file = drive_.resolve(name, error);
        auto frame =
            file ? loadFrame(drive_, file->path, std::string(name), parameters) : std::nullopt;
        if (!frame) {
            return batchUnreadable;
        }
        runFrame(*frame, 0);
        return errorLevel_;
    }

private:
    void runFrame(Frame& frame, int depth) {
        while (!stopped_ && refresh(frame)) {
            const std::optional<std::string> line = lineAt(frame.bytes, frame.offset);
            if (!line) {
                return;
            }
            runLine(frame, *line, depth);
        }
    }

    // The batch file read again when the drive changed since; a batch file that is gone
    // ends the run, as in DOS.
    bool refresh(Frame& frame) {
        if (frame.readAtChange == drive_.changes()) {
            return true;
        }
        auto bytes = drive_.tree().readWholeFile(frame.file);
        if (!bytes) {
            report("Batch file missing");
            stopped_ = true;
            return false;
        }
        if (*bytes != frame.bytes) {
            frame.bytes = std::move(*bytes);
            frame.labels.reset();
        }
        frame.readAtChange = drive_.changes();
        return true;
    }

    // The line as COMMAND.COM reads it: at most 127 characters, before and after the
    // expansion of its parameters and variables.
    void runLine(Frame& frame, std::string_view raw, int depth) {
        std::string expanded = expand(frame, raw.substr(0, longestCommandLine));
        expanded.resize(std::min(expanded.size(), longestCommandLine));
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
            Output().line(promptText() + std::string(text));
        }
        runCommand(frame, text, depth);
    }

    std::string expand(const Frame& frame, std::string_view raw) const {
        return expandLine(raw, frame.parameters, frame.shifted,
                          [this](std::string_view name) { return env_.get(name); });
    }

    // Counts the command and tells whether it may run: not after Ctrl-C, nor past the limit.
    bool mayRun() {
        if (stopped_) {
            return false;
        }
        if (watch_.interrupted()) {
            report("^C");
            stopped_ = true;
            return false;
        }
        if (std::chrono::steady_clock::now() - started_ - notWork_ > setting_.workLimit) {
            report("The batch file was stopped after " +
                   std::to_string(setting_.workLimit.count() / 1000) + " seconds");
            stopped_ = true;
            return false;
        }
        if (++commandsRun_ > setting_.commandLimit) {
            report("The batch file was stopped after " + std::to_string(setting_.commandLimit) +
                   " commands");
            stopped_ = true;
            return false;
        }
        return true;
    }

    void runCommand(Frame& frame, std::string_view text, int depth) {
        if (!mayRun()) {
            return;
        }
        const CommandLine command = splitCommand(text);
        const std::string name = platform::lowerCase(command.word);
        if (name == "rem") {
            createRedirectedFile(text, true);
            return;
        }
        if (name == "if") {
            createRedirectedFile(text, false);
            runIf(frame, command.tail, depth);
            return;
        }
        if (name == "for") {
            runFor(frame, command.tail, depth);
            return;
        }
        if (name == "goto") {
            goTo(frame, command.tail);
            return;
        }
        const std::vector<std::string> parts = pipeParts(text);
        std::optional<std::string> piped;
        for (std::size_t i = 0; i < parts.size() && !stopped_; ++i) {
            const bool last = i + 1 == parts.size();
            piped = runPart(frame, parts[i], std::move(piped), !last, depth);
        }
    }

    // One command of a line (a part of a pipe): its redirections, then the command. With
    // `keep`, its output is kept for the next part and returned.
    std::optional<std::string> runPart(Frame& frame, std::string line,
                                       std::optional<std::string> piped, bool keep, int depth) {
        const Redirection redirection = takeRedirection(line);
        std::optional<Output> out = keep ? Output::kept() : Output();
        if (redirection.output) {
            out = redirectedOutput(*redirection.output, redirection.append);
            if (!out) {
                report("File creation error - " + *redirection.output);
                return std::nullopt;
            }
        }
        std::optional<Input> in = piped ? Input::ofText(std::move(*piped)) : Input();
        if (redirection.input) {
            in = redirectedInput(*redirection.input);
            if (!in) {
                report("File not found - " + *redirection.input);
                return std::nullopt;
            }
        }
        const CommandLine bare = splitCommand(line);
        const bool viaCall = platform::lowerCase(bare.word) == "call";
        const CommandLine called = viaCall ? splitCommand(bare.tail) : bare;
        if (!called.word.empty()) {
            Command command{drive_, *out, *in};
            runOne(frame, command, called, viaCall, depth);
            notWork_ += in->waited();
        }
        if (!keep) {
            return std::nullopt;
        }
        return out->keptText();
    }

    // COMMAND.COM opens a line's output before it runs the line's command: a REM line, and an
    // IF whose test fails, still create the file named (and empty it for ">").
    void createRedirectedFile(std::string_view text, bool tellFailure) {
        std::string line(text);
        const Redirection redirection = takeRedirection(line);
        if (redirection.output && !redirectedOutput(*redirection.output, redirection.append) &&
            tellFailure) {
            report("File creation error - " + *redirection.output);
        }
    }

    std::optional<Output> redirectedOutput(const std::string& target, bool append) {
        DriveError error = DriveError::None;
        const auto name = drive_.resolve(target, error);
        if (!name || name->path.empty() || hasWildcards(name->path.back())) {
            return std::nullopt;  // DOS makes no file named with "*" or "?"
        }
        if (name->device) {
            if (!inExistingFolder(drive_, *name)) {
                return std::nullopt;
            }
            return name->deviceName == "con" ? Output() : Output::nowhere();
        }
        drive_.noteChange();
        platform::File file = drive_.tree().openForOutput(name->path, append);
        if (!file) {
            return std::nullopt;
        }
        return Output::toFile(std::move(file), drive_);
    }

    std::optional<Input> redirectedInput(const std::string& source) {
        DriveError error = DriveError::None;
        const auto name = drive_.resolve(source, error);
        if (!name || name->path.empty()) {
            return std::nullopt;
        }
        if (name->device) {
            return name->deviceName == "con" ? Input() : Input::ofText({});
        }
        auto bytes = drive_.tree().readWholeFile(name->path);
        if (!bytes) {
            return std::nullopt;
        }
        return Input::ofText(std::move(*bytes));
    }

    // A built-in command: its name, what runs it, and whether it may change files (a batch
    // file being run is read again after one that may).
    using BuiltInRun = void (Interpreter::*)(Frame&, Command&, std::string_view);
    struct BuiltIn {
        std::string_view name;
        BuiltInRun run;
        bool changesFiles;
    };

    template <void (*fileCommand)(Command&, std::string_view)>
    void onDrive(Frame& /*frame*/, Command& command, std::string_view tail) {
        fileCommand(command, tail);
    }

    // The built-in command of a (lower-case) name, if there is one.
    static const BuiltIn* findBuiltIn(std::string_view name) {
        using I = Interpreter;
        static const std::array<BuiltIn, 24> builtIns = {{
            {"echo", &I::echo, false},
            {"cls", &I::clearScreen, false},
            {"pause", &I::pause, false},
            {"choice", &I::choice, false},
            {"copy", &I::onDrive<copyFiles>, true},
            {"del", &I::onDrive<deleteFiles>, true},
            {"erase", &I::onDrive<deleteFiles>, true},
            {"ren", &I::onDrive<renameFiles>, true},
            {"rename", &I::onDrive<renameFiles>, true},
            {"move", &I::onDrive<moveFiles>, true},
            {"md", &I::onDrive<makeFolder>, true},
            {"mkdir", &I::onDrive<makeFolder>, true},
            {"rd", &I::onDrive<removeFolder>, true},
            {"rmdir", &I::onDrive<removeFolder>, true},
            {"cd", &I::onDrive<changeFolder>, false},
            {"chdir", &I::onDrive<changeFolder>, false},
            {"dir", &I::onDrive<listFolder>, false},
            {"type", &I::onDrive<typeFile>, false},
            {"attrib", &I::onDrive<changeAttributes>, true},
            {"path", &I::path, false},
            {"prompt", &I::prompt, false},
            {"set", &I::set, false},
            {"shift", &I::shift, false},
            {"exit", &I::exit, false},
        }};
        const auto found =
            std::find_if(builtIns.begin(), builtIns.end(),
                         [&](const BuiltIn& builtIn) { return builtIn.name == name; });
        return found == builtIns.end() ? nullptr : &*found;
    }

    // One command of a line, built in or a program; the drive's change is noted after one
    // that may change files.
    void runOne(Frame& frame, Command& command, const CommandLine& called, bool viaCall,
                int depth) {
        const std::string name = platform::lowerCase(called.word);
        if (name.size() == 2 && name[1] == ':') {
            changeDrive(command, name);
            return;
        }
        const BuiltIn* builtIn = findBuiltIn(name);
        if (builtIn != nullptr) {
            (this->*builtIn->run)(frame, command, called.tail);
        } else {
            runProgram(frame, command, called, viaCall, depth);
        }
        if (builtIn == nullptr || builtIn->changesFiles) {
            drive_.noteChange();
        }
    }

    void clearScreen(Frame& /*frame*/, Command& /*command*/, std::string_view /*tail*/) {
        platform::clearConsole();
    }

    void shift(Frame& frame, Command& /*command*/, std::string_view /*tail*/) { ++frame.shifted; }

    void exit(Frame& /*frame*/, Command& /*command*/, std::string_view /*tail*/) {
        stopped_ = true;
    }

    // "C:" alone: the one drive there is.
    static void changeDrive(Command& command, std::string_view name) {
        if (name != "c:") {
            command.out.line("Invalid drive specification");
        }
    }

    void echo(Frame& /*frame*/, Command& command, std::string_view tail) {
        Output& out = command.out;
        const std::string_view text = tail.empty() ? tail : tail.substr(1);
        std::string word = platform::lowerCase(skipBlanks(tail));
        while (!word.empty() && isBlankChar(word.back())) {
            word.pop_back();  // "echo off " turns echo off as well
        }
        if (tail.empty() || skipBlanks(tail).empty()) {
            out.line(echoOn_ ? "ECHO is on" : "ECHO is off");
        } else if (tail.front() != '.' && (word == "on" || word == "off")) {
            echoOn_ = word == "on";
        } else {
            out.line(text);
        }
    }

    void pause(Frame& /*frame*/, Command& command, std::string_view /*tail*/) {
        command.out.write("Press any key to continue . . .");
        // A key of the keyboard or of the text that stands for it; at the end of the input
        // (no terminal) the batch goes on at once.
        if (command.in.key() == ctrlC) {
            watch_.markInterrupted();
        }
        command.out.line("");
    }

    // CHOICE: the key pressed sets the errorlevel (1 for the first key). With /T the default
    // is taken when no key came in its time, whatever the input is; without a key to read
    // (no text left, the end of standard input) it is taken at once, else the first key.
    void choice(Frame& /*frame*/, Command& command, std::string_view tail) {
        const ChoiceRequest request = parseChoice(tail);
        if (request.keys.empty()) {
            command.out.line("CHOICE: invalid choice switch syntax. Expected form: /C[:]choices");
            errorLevel_ = 255;
            return;
        }
        std::string prompt = request.text;
        if (request.showKeys) {
            prompt += "[";
            for (std::size_t i = 0; i < request.keys.size(); ++i) {
                prompt += (i == 0 ? "" : ",") + std::string(1, request.keys[i]);
            }
            prompt += "]?";
        }
        command.out.write(prompt);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(request.timeoutSeconds);
        std::optional<std::size_t> chosen;
        while (!chosen) {
            int wait = -1;
            if (request.timeoutKey) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                wait = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
            }
            const int key = command.in.keyWithin(wait);
            if (key < 0) {
                break;  // the time is up, or the input at its end
            }
            if (key == ctrlC) {
                watch_.markInterrupted();
                command.out.line("");
                return;
            }
            chosen = choiceIndex(request, key);
        }
        if (!chosen && request.timeoutKey) {
            chosen = choiceIndex(request, static_cast<unsigned char>(*request.timeoutKey));
        }
        const std::size_t index = chosen.value_or(0);
        command.out.line(std::string(1, request.keys[index]));
        errorLevel_ = static_cast<int>(index + 1);
    }

    // PATH alone shows it; PATH ; clears it; anything else is the new one. It names folders of
    // the drive where commands are looked for.
    void path(Frame& /*frame*/, Command& command, std::string_view tail) {
        Output& out = command.out;
        const std::string_view value = skipBlanks(tail);
        if (value.empty()) {
            const auto current = env_.get("PATH");
            out.line(current ? "PATH=" + *current : "No Path");
            return;
        }
        if (!env_.set("PATH", value == ";" ? std::string_view() : value)) {
            report("Out of environment space");
        }
    }

    // The prompt an echoed line follows: PROMPT's codes ($P the folder, $G ">", $L "<", $B
    // "|", $Q "=", $N the drive, $_ a new line, $E escape, $H a backspace, $V the version, $$
    // "$"; the date and time codes show nothing), "$P$G" without one.
    std::string promptText() const {
        const std::string codes = env_.get("PROMPT").value_or("$P$G");
        std::string text;
        for (std::size_t i = 0; i + 1 < codes.size() || (i < codes.size() && codes[i] != '$');
             ++i) {
            if (codes[i] != '$') {
                text += codes[i];
                continue;
            }
            switch (std::tolower(static_cast<unsigned char>(codes[++i]))) {
                case 'p':
                    text += drive_.currentText();
                    break;
                case 'g':
                    text += '>';
                    break;
                case 'l':
                    text += '<';
                    break;
                case 'b':
                    text += '|';
                    break;
                case 'q':
                    text += '=';
                    break;
                case 'n':
                    text += 'C';
                    break;
                case '_':
                    text += '\n';
                    break;
                case 'e':
                    text += '\x1b';
                    break;
                case 'h':
                    if (!text.empty()) {
                        text.pop_back();
                    }
                    break;
                case 'v':
                    text += "MS-DOS Version 6.22";
                    break;
                case '$':
                    text += '$';
                    break;
                default:
                    break;
            }
        }
        return text;
    }

    // PROMPT sets the text shown before each echoed command line ($P$G without one).
    void prompt(Frame& /*frame*/, Command& /*command*/, std::string_view tail) {
        if (!env_.set("PROMPT", skipBlanks(tail))) {
            report("Out of environment space");
        }
    }

    void set(Frame& /*frame*/, Command& command, std::string_view tail) {
        Output& out = command.out;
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
        if (!env_.set(tail.substr(0, equals), tail.substr(equals + 1))) {
            report("Out of environment space");
        }
    }

    void goTo(Frame& frame, std::string_view tail) {
        std::string_view label = skipBlanks(tail);
        if (!label.empty() && label.front() == ':') {
            label.remove_prefix(1);
        }
        const std::string wanted = labelName(label);
        if (!refresh(frame)) {
            return;
        }
        if (!frame.labels) {
            frame.labels = labelTable(frame.bytes);
        }
        if (const auto found = frame.labels->find(wanted); found != frame.labels->end()) {
            frame.offset = found->second;
            return;
        }
        report("Label not found");
        frame.offset = frame.bytes.size();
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
            const std::string name = takeWord(rest);
            if (!name.empty()) {
                holds = nameExists(name);
            }
        } else if (takeKeyword(rest, "errorlevel")) {
            const std::string number = takeWord(rest);
            if (!number.empty()) {
                // DOS compares with the number's low byte: "if errorlevel 256" always holds.
                holds = errorLevel_ >= (platform::parseDecimal(number) & 0xff);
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

    // "exist" finds files (wildcards too); a device exists in every folder that exists, so
    // FOLDER\NUL stands for an existing folder.
    bool nameExists(const std::string& name) {
        DriveError error = DriveError::None;
        const auto resolved = drive_.resolve(name, error);
        if (!resolved) {
            return false;
        }
        if (resolved->device) {
            return inExistingFolder(drive_, *resolved);
        }
        Output quiet = Output::nowhere();
        Input none;
        Command command{drive_, quiet, none};
        const auto files = matchingFiles(command, name);
        return files && !files->empty();
    }

    // A==B, each side one word (double quotes keep blanks in it), compared as written. An
    // empty side (a parameter that is not there) is DOS's syntax error.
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
        if (left.empty() || !text.starts_with("==")) {
            return std::nullopt;
        }
        text = skipBlanks(text.substr(2));
        const std::string right = takeSide(text, false);
        if (right.empty()) {
            return std::nullopt;
        }
        return left == right;
    }

    // FOR %v IN (set) DO command: the command once for each item of the set, the variable
    // replaced by it; a wildcard item stands for its files.
    void runFor(Frame& frame, std::string_view tail, int depth) {
        std::string_view rest = skipBlanks(tail);
        if (rest.size() < 2 || rest[0] != '%' || isDelimiter(rest[1])) {
            report("Syntax error");
            return;
        }
        const std::string variable(rest.substr(0, 2));
        rest = skipBlanks(rest.substr(2));
        const std::size_t open = rest.find('(');
        const std::size_t close = rest.find(')');
        std::string_view afterSet = close == std::string_view::npos
                                        ? std::string_view()
                                        : skipBlanks(rest.substr(close + 1));
        if (!takeKeyword(rest, "in") || open == std::string_view::npos ||
            close == std::string_view::npos || close < open || !skipBlanks(rest).starts_with("(") ||
            !takeKeyword(afterSet, "do") || afterSet.empty()) {
            report("Syntax error");
            return;
        }
        if (frame.inFor) {
            report("FOR cannot be nested");
            return;
        }
        const std::string body(afterSet);
        const std::string_view set =
            std::string_view(rest).substr(rest.find('(') + 1, rest.find(')') - rest.find('(') - 1);
        frame.inFor = true;
        for (const std::string& item : forItems(set)) {
            if (stopped_) {
                break;
            }
            // The command with the item put in is a command line too: 127 characters.
            std::string command = replaceVariable(body, variable, item);
            command.resize(std::min(command.size(), longestCommandLine));
            runCommand(frame, command, depth);
        }
        frame.inFor = false;
    }

    std::vector<std::string> forItems(std::string_view set) {
        std::vector<std::string> items;
        Output quiet = Output::nowhere();
        Input none;
        Command command{drive_, quiet, none};
        for (const std::string& word : argumentWords(set)) {
            if (!hasWildcards(word)) {
                items.push_back(word);
            } else if (const auto files = matchingFiles(command, word)) {
                for (const MatchedFile& file : *files) {
                    items.push_back(file.shown);
                }
            }
        }
        return items;
    }

    static std::string replaceVariable(const std::string& body, const std::string& variable,
                                       const std::string& value) {
        std::string result;
        for (std::size_t i = 0; i < body.size();) {
            if (body.compare(i, variable.size(), variable) == 0) {
                result += value;
                i += variable.size();
            } else {
                result += body[i++];
            }
        }
        return result;
    }

    void runProgram(Frame& frame, Command& command, const CommandLine& line, bool viaCall,
                    int depth) {
        const std::optional<Program> program =
            findCommand(command, line.word, setting_, env_.get("PATH").value_or(""));
        if (!program) {
            report("Bad command or file name");
            return;
        }
        if (program->kind == ProgramKind::Batch) {
            runBatch(frame, program->path, line, viaCall, depth);
            return;
        }
        // The batch's own variables stay inside it: a program started here gets this
        // program's own environment (see childEnvironment), never what `set` made.
        const std::vector<std::string> environment = platform::childEnvironment();
        platform::host::ChildSetup setup{command.out.childDescriptor(),
                                         command.in.childDescriptor(),
                                         drive_.tree().hostPath(drive_.current()), &environment};
        int status = runNotStarted;
        const auto started = std::chrono::steady_clock::now();
        if (program->kind == ProgramKind::Dos) {
            status = runDosProgramOnDrive(drive_, program->path, line.tail, setup);
        } else {
            status = runMForge(program->hostPath, line.tail, setup);
        }
        notWork_ += std::chrono::steady_clock::now() - started;
        command.out.takeChildOutput();
        // Before the statuses of a program that did not run: Windows' status of a program
        // Ctrl-C ended is a negative int.
        if (platform::host::endedByInterrupt(status)) {
            watch_.markInterrupted();
            errorLevel_ = status & 0xff;
            return;
        }
        if (status < 0) {
            const std::string why =
                status == runOutsideDosNames
                    ? "A DOS program and its folders need DOS names (8.3) - " + line.word
                    : std::string(runFailureText(status));
            if (!why.empty()) {
                report(why);
            }
            return;
        }
        errorLevel_ = status & 0xff;
    }

    // m-forge works on the files of the current folder: a name that leads elsewhere is not
    // given to it.
    static int runMForge(const std::string& path, std::string_view tail,
                         const platform::host::ChildSetup& setup) {
        std::vector<std::string> argv{path};
        for (const std::string& word : programArguments(tail)) {
            if (!isPlainName(word)) {
                report("m-forge works on the files of the current folder only - " + word);
                return runRefusedName;
            }
            argv.push_back(word);
        }
        return platform::host::runChild(path, argv, setup);
    }

    // Another batch file: with call it runs and this one goes on after it; without, it takes
    // this one's place, as in DOS.
    void runBatch(Frame& frame, const DrivePath& file, const CommandLine& line, bool viaCall,
                  int depth) {
        auto other = loadFrame(drive_, file, line.word, argumentWords(line.tail));
        if (!other) {
            report("Bad command or file name");
            return;
        }
        if (!viaCall) {
            frame = std::move(*other);
            return;
        }
        if (depth >= deepestCall) {
            report("Batch files call each other too deeply - " + line.word);
            return;
        }
        // The called batch's ECHO ON or OFF ends with it.
        const bool echoOn = echoOn_;
        runFrame(*other, depth + 1);
        echoOn_ = echoOn;
    }

    Drive& drive_;
    const BatchSetting& setting_;
    platform::InterruptWatch& watch_;
    Environment env_;
    bool echoOn_ = true;
    bool stopped_ = false;
    long commandsRun_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration notWork_{};  // in programs and waiting for keys
    int errorLevel_ = 0;
};

}  // namespace

}  // namespace batch

int interpretBatchFile(const BatchSetting& setting, std::string_view name,
                       const std::vector<std::string>& parameters) {
    auto drive = Drive::open(setting.gameFolder, setting.startFolder, setting.resolution);
    if (!drive) {
        return batchUnreadable;
    }
    platform::InterruptWatch watch;
    return batch::Interpreter(*drive, setting, watch).run(name, parameters);
}

}  // namespace dos
