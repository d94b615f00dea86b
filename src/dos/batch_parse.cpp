#include "dos/batch_parse.h"

#include <algorithm>
#include <cstring>

#include "platform/paths.h"
#include "platform/text.h"

namespace dos::batch {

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

std::vector<std::string> argumentWords(std::string_view text) {
    return splitWords(text, isDelimiter);
}

// The line of `bytes` from `offset`, read in DOS text mode (CRs dropped, the text ends at the
// first Ctrl-Z, a line at a line feed); `offset` moves past it. Nothing at the end.
std::optional<std::string> lineAt(std::string_view bytes, std::size_t& offset) {
    if (offset >= bytes.size() || bytes[offset] == '\x1a') {
        return std::nullopt;
    }
    std::string line;
    while (offset < bytes.size()) {
        const char c = bytes[offset];
        if (c == '\x1a') {
            return line.empty() ? std::nullopt : std::optional<std::string>(line);
        }
        ++offset;
        if (c == '\n') {
            return line;
        }
        if (c != '\r') {
            line += c;
        }
    }
    return line.empty() ? std::nullopt : std::optional<std::string>(line);
}

// The word ends at a blank or delimiter; "echo." and "cd.." end it at the dot as well.
CommandLine splitCommand(std::string_view text) {
    text = skipBlanks(text);
    std::size_t end = 0;
    while (end < text.size() && !isDelimiter(text[end])) {
        ++end;
    }
    std::string word(text.substr(0, end));
    const std::string lower = platform::lowerCase(word);
    for (const std::string_view name :
         {"echo", "cd", "chdir", "md", "mkdir", "rd", "rmdir", "dir"}) {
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

// The words a native program gets: split at blanks, double quotes grouping and dropped.
std::vector<std::string> programArguments(std::string_view tail) {
    return splitWords(tail, isBlankChar);
}

// Takes "> file", ">> file" and "< file" out of a command line (outside double quotes); the
// last of each kind counts, as in DOS.
Redirection takeRedirection(std::string& text) {
    Redirection redirection;
    std::string rest;
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        }
        if (quoted || (c != '>' && c != '<')) {
            rest += c;
            ++i;
            continue;
        }
        const bool append = c == '>' && i + 1 < text.size() && text[i + 1] == '>';
        i += append ? 2 : 1;
        while (i < text.size() && isBlankChar(text[i])) {
            ++i;
        }
        std::string target;
        while (i < text.size() && !isBlankChar(text[i]) && text[i] != '>' && text[i] != '<') {
            target += text[i++];
        }
        if (c == '<') {
            redirection.input = target;
        } else {
            redirection.output = target;
            redirection.append = append;
        }
    }
    text = rest;
    return redirection;
}

// The parts of a line between pipe signs outside double quotes.
std::vector<std::string> pipeParts(std::string_view text) {
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        }
        if (c == '|' && !quoted) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// A label line's name: the word after the colon (blanks allowed between), its first eight
// characters in lower case, as DOS compares labels.
std::string labelName(std::string_view text) {
    text = skipBlanks(text);
    std::size_t end = 0;
    while (end < text.size() && !isDelimiter(text[end])) {
        ++end;
    }
    return platform::lowerCase(text.substr(0, std::min<std::size_t>(end, 8)));
}

std::string expandLine(std::string_view raw, const std::vector<std::string>& parameters,
                       std::size_t shifted, const VariableLookup& variable) {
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
            const std::size_t index = shifted + static_cast<std::size_t>(next - '0');
            if (index < parameters.size()) {
                text += parameters[index];
            }
            ++i;
        } else if (const std::size_t close = raw.find('%', i + 1);
                   close != std::string_view::npos) {
            text += variable(raw.substr(i + 1, close - i - 1)).value_or("");
            i = close;
        }
    }
    return text;
}

}  // namespace dos::batch
