// The batch interpreter's file commands: copy, del, ren, md, rd and cd, with DOS meaning.
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "dos/detail/batch_internal.h"
#include "dos/wildcards.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace dos::batch {

namespace {

constexpr char endOfText = '\x1a';

enum class CopyMode { Unset, Ascii, Binary };

struct CopyName {
    std::string name;
    CopyMode mode = CopyMode::Unset;
};

// A copy command taken apart: the sources joined by "+", and the destination if named.
struct CopyRequest {
    std::vector<CopyName> sources;
    std::optional<CopyName> destination;
    bool tooManyNames = false;
};

// Splits copy's argument text into names, "+" and switches ("/a", "/b"; others ignored).
std::vector<std::string> copyTokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    bool quoted = false;
    const auto flush = [&] {
        if (!current.empty()) {
            tokens.push_back(current);
            current.clear();
        }
    };
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            current += c;
        } else if (c == ' ' || c == '\t' || c == ',' || c == ';') {
            flush();
        } else if (c == '+') {
            flush();
            tokens.emplace_back("+");
        } else if (c == '/') {
            flush();
            current += c;
        } else {
            current += c;
        }
    }
    flush();
    return tokens;
}

CopyRequest parseCopy(std::string_view text) {
    CopyRequest request;
    CopyMode inEffect = CopyMode::Unset;
    CopyName* last = nullptr;
    bool joinNext = false;
    for (const std::string& token : copyTokens(text)) {
        if (token == "+") {
            joinNext = true;
            continue;
        }
        if (token.front() == '/') {
            const std::string option = platform::lowerCase(token);
            if (option == "/a" || option == "/b") {
                inEffect = option == "/a" ? CopyMode::Ascii : CopyMode::Binary;
                if (last != nullptr) {
                    last->mode = inEffect;
                }
            }
            continue;
        }
        const CopyName name{token, inEffect};
        if (request.sources.empty() || (joinNext && !request.destination)) {
            request.sources.push_back(name);
            last = &request.sources.back();
        } else if (!request.destination) {
            request.destination = name;
            last = &*request.destination;
        } else {
            request.tooManyNames = true;
        }
        joinNext = false;
    }
    return request;
}

bool isHostFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool sameHostFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string_view nameOf(std::string_view path) {
    return path.substr(platform::afterLastBackslash(path));
}

// A whole file's bytes, cut at the first Ctrl-Z in ASCII mode. Nothing when unreadable.
std::optional<std::string> readForCopy(const std::string& path, CopyMode mode) {
    platform::File file =
        platform::File::open(path, platform::OpenKind::Read, platform::FileMode::Binary);
    if (!file) {
        return std::nullopt;
    }
    std::string bytes;
    std::array<char, 16384> block{};
    while (const std::size_t got = file.read(block.data(), block.size())) {
        bytes.append(block.data(), got);
    }
    if (mode == CopyMode::Ascii) {
        bytes.resize(std::min(bytes.size(), bytes.find(endOfText)));
    }
    return bytes;
}

// Writes the destination whole under a temporary name, then puts it in place, so that a
// failed copy leaves the old destination as it was.
bool writeDestination(const std::string& destination, const std::string& bytes) {
    const std::string temporary = platform::withExtension(destination, ".$$$");
    bool written = false;
    {
        platform::File file =
            platform::File::open(temporary, platform::OpenKind::Write, platform::FileMode::Binary);
        written = file && file.write(bytes.data(), bytes.size());
    }
    if (written && platform::replaceFile(temporary, destination)) {
        return true;
    }
    platform::removeFile(temporary);
    return false;
}

// Where one source file goes: into a named folder, under a wildcard pattern, to the named
// file, or (no destination) into the current folder under its own name.
std::string targetFor(const std::string& file, const std::optional<CopyName>& destination) {
    if (!destination) {
        return std::string(nameOf(file));
    }
    const std::string& named = destination->name;
    if (platform::isSeparator(named.back()) || named.back() == ':') {
        return named + std::string(nameOf(file));
    }
    if (isHostFolder(platform::hostPath(named))) {
        return platform::joinPath(named, nameOf(file));
    }
    const std::size_t nameStart = platform::afterLastBackslash(named);
    if (hasWildcards(named.substr(nameStart))) {
        return named.substr(0, nameStart) + nameUnderPattern(named.substr(nameStart), nameOf(file));
    }
    return named;
}

void reportCopied(Output& out, int count) {
    out.line("        " + std::to_string(count) + " file(s) copied");
}

// One file to one file; false (after saying why) when it was not copied. An ASCII
// destination gets a closing Ctrl-Z.
bool copyOne(const std::string& file, CopyMode mode, const std::string& target,
             CopyMode targetMode) {
    if (sameHostFile(platform::hostPath(file), platform::hostPath(target))) {
        report("platform::File cannot be copied onto itself");
        return false;
    }
    const auto bytes = readForCopy(file, mode);
    if (!bytes) {
        report("platform::File not found - " + file);
        return false;
    }
    if (!writeDestination(target, *bytes + (targetMode == CopyMode::Ascii ? "\x1a" : ""))) {
        report("Access denied - " + target);
        return false;
    }
    return true;
}

// The sources joined into one destination (the first source when none is named). ASCII is
// the default when files are joined: each source ends at its Ctrl-Z and the result gets one.
void joinFiles(const CopyRequest& request, Output& out) {
    std::string joined;
    std::string firstFile;
    bool anyFound = false;
    for (const CopyName& source : request.sources) {
        const CopyMode mode = source.mode == CopyMode::Unset ? CopyMode::Ascii : source.mode;
        for (const std::string& file : matchingFiles(source.name)) {
            if (const auto bytes = readForCopy(file, mode)) {
                out.line(file);
                joined += *bytes;
                anyFound = true;
                if (firstFile.empty()) {
                    firstFile = file;
                }
            }
        }
    }
    if (!anyFound) {
        report("platform::File not found - " + request.sources.front().name);
        reportCopied(out, 0);
        return;
    }
    const std::string target =
        request.destination ? targetFor(firstFile, request.destination) : firstFile;
    const CopyMode targetMode = request.destination ? request.destination->mode : CopyMode::Unset;
    if (targetMode != CopyMode::Binary) {
        joined += endOfText;
    }
    if (!writeDestination(target, joined)) {
        report("Access denied - " + target);
        reportCopied(out, 0);
        return;
    }
    reportCopied(out, 1);
}

bool joinsIntoOne(const CopyRequest& request) {
    if (request.sources.size() > 1) {
        return true;
    }
    const std::string& source = request.sources.front().name;
    if (!hasWildcards(nameOf(source)) || !request.destination) {
        return false;
    }
    const std::string& named = request.destination->name;
    return !hasWildcards(nameOf(named)) && !platform::isSeparator(named.back()) &&
           !isHostFolder(platform::hostPath(named));
}

// A pattern such as "*.*" that takes every file of its folder, which DOS asks about.
bool takesEveryName(std::string_view pattern) {
    return matchesWildcard(pattern, "any.name") && matchesWildcard(pattern, "noext");
}

bool isDeviceWord(std::string_view word) {
    return word.size() == 2 && word[1] == ':';
}

// The first word of a command's arguments; reported as missing when there is none.
std::optional<std::string> requiredWord(std::string_view arguments) {
    const std::vector<std::string> words = argumentWords(arguments);
    if (words.empty()) {
        report("Required parameter missing");
        return std::nullopt;
    }
    return words.front();
}

}  // namespace

void copyFiles(std::string_view arguments, Output& out) {
    const CopyRequest request = parseCopy(arguments);
    if (request.sources.empty()) {
        report("Required parameter missing");
        return;
    }
    if (request.tooManyNames) {
        report("Too many parameters");
        return;
    }
    if (joinsIntoOne(request)) {
        joinFiles(request, out);
        return;
    }
    const CopyName& source = request.sources.front();
    const std::vector<std::string> files = matchingFiles(source.name);
    if (files.empty()) {
        report("platform::File not found - " + source.name);
        reportCopied(out, 0);
        return;
    }
    const bool listNames = hasWildcards(nameOf(source.name));
    const CopyMode mode = source.mode == CopyMode::Ascii ? CopyMode::Ascii : CopyMode::Binary;
    const CopyMode targetMode = request.destination ? request.destination->mode : mode;
    int copied = 0;
    for (const std::string& file : files) {
        if (listNames) {
            out.line(file);
        }
        if (copyOne(file, mode, targetFor(file, request.destination), targetMode)) {
            ++copied;
        }
    }
    reportCopied(out, copied);
}

void deleteFiles(std::string_view arguments) {
    const std::vector<std::string> words = argumentWords(arguments);
    bool named = false;
    for (const std::string& word : words) {
        if (word.front() == '/') {
            continue;  // /p and the like: no questions here beyond DOS's own for *.*
        }
        named = true;
        if (takesEveryName(nameOf(word))) {
            report("All files in directory will be deleted!");
            std::fputs("Are you sure (Y/N)?", stderr);
            const int key = platform::readKeyByte();
            std::fputs("\n", stderr);
            if (key != 'y' && key != 'Y') {
                continue;
            }
        }
        const std::vector<std::string> files = matchingFiles(word);
        if (files.empty()) {
            report("platform::File not found");
        }
        for (const std::string& file : files) {
            if (!platform::removeFile(file)) {
                report("Access denied - " + file);
            }
        }
    }
    if (!named) {
        report("Required parameter missing");
    }
}

void renameFiles(std::string_view arguments) {
    const std::vector<std::string> words = argumentWords(arguments);
    if (words.size() < 2) {
        report("Required parameter missing");
        return;
    }
    const std::string& newName = words[1];
    if (platform::afterLastBackslash(newName) != 0 || isDeviceWord(newName.substr(0, 2))) {
        report("Invalid parameter");
        return;
    }
    const std::vector<std::string> files = matchingFiles(words[0]);
    if (files.empty()) {
        report("Duplicate file name or file not found");
    }
    for (const std::string& file : files) {
        const std::string folder = file.substr(0, platform::afterLastBackslash(file));
        if (!platform::renameFile(file, folder + nameUnderPattern(newName, nameOf(file)))) {
            report("Duplicate file name or file not found");
        }
    }
}

void makeFolder(std::string_view arguments) {
    const auto name = requiredWord(arguments);
    if (name && ::mkdir(platform::hostPath(*name).c_str(), 0777) != 0) {
        report("Unable to create directory");
    }
}

void removeFolder(std::string_view arguments) {
    const auto name = requiredWord(arguments);
    if (name && ::rmdir(platform::hostPath(*name).c_str()) != 0) {
        report("Invalid path, not directory,");
        report("or directory not empty");
    }
}

void changeFolder(std::string_view arguments, Output& out) {
    const std::vector<std::string> words = argumentWords(arguments);
    if (words.empty() || isDeviceWord(words.front())) {
        out.line(platform::currentFolder());
        return;
    }
    if (!platform::setCurrentFolder(words.front())) {
        report("Invalid directory");
    }
}

}  // namespace dos::batch
