/*
 * Writes a session record as one run of bytes and reads it back strictly. Each file has a text
 * line giving the lengths of its path and contents, which follow unescaped, so contents may hold
 * line feeds or even the closing line. Decoding moves a single view, rest, forward through the
 * bytes: takeLine removes a line, and takeFile removes the path and contents that line announces.
 * Any mismatch on the way gives up the whole record and returns no partial one.
 */
#include "formats/session_record.h"

#include <charconv>
#include <cstddef>

namespace formats {

namespace {

// The line feed belongs to the comparison, so a first line of "korvant session 10" does not pass
// as this header.
constexpr std::string_view header = "korvant session 1\n";
constexpr std::string_view closing = "end\n";
constexpr std::string_view labelWord = "label ";
constexpr std::string_view fileWord = "file ";

// These letters are part of the stored form and must stay in step with kindOfLetter; a letter
// missing there makes the whole record undecodable.
char kindLetter(PutBackFile::Kind kind) {
    switch (kind) {
        case PutBackFile::Kind::Block:
            return 'b';
        case PutBackFile::Kind::Whole:
            return 'w';
        case PutBackFile::Kind::Absent:
            return 'a';
    }
    return 'w';
}

std::optional<PutBackFile::Kind> kindOfLetter(char letter) {
    switch (letter) {
        case 'b':
            return PutBackFile::Kind::Block;
        case 'w':
            return PutBackFile::Kind::Whole;
        case 'a':
            return PutBackFile::Kind::Absent;
        default:
            return std::nullopt;
    }
}

// Reads the text up to the next line feed and takes it and the line feed off `rest`.
std::optional<std::string_view> takeLine(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    // Text without a line feed is no line, which is how a record cut in the middle of a line is
    // noticed; rest stays as it was.
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return line;
}

// A decimal count, alone in its text.
std::optional<std::size_t> count(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit and reports overflow, so "12x",
    // "-1" and a number too large for size_t are refused.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// "file K R PATHLENGTH BYTESLENGTH", then the path and the bytes and a line feed.
std::optional<PutBackFile> takeFile(std::string_view line, std::string_view& rest) {
    // decodeSessionRecord has already checked that the line starts with this word.
    line.remove_prefix(fileWord.size());
    // In "w 1 11 5" the kind is at 0, the read-only digit at 2, and the lengths start at 4.
    if (line.size() < 4 || line[1] != ' ' || line[3] != ' ' || (line[2] != '0' && line[2] != '1')) {
        return std::nullopt;
    }
    const std::optional<PutBackFile::Kind> kind = kindOfLetter(line[0]);
    const std::string_view lengths = line.substr(4);
    const std::size_t space = lengths.find(' ');
    if (!kind || space == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::size_t> pathLength = count(lengths.substr(0, space));
    const std::optional<std::size_t> bytesLength = count(lengths.substr(space + 1));
    if (!pathLength || !bytesLength || *pathLength == 0 ||
        rest.size() < *pathLength + *bytesLength + 1 || rest[*pathLength + *bytesLength] != '\n') {
        return std::nullopt;
    }
    PutBackFile file;
    file.kind = *kind;
    file.readOnly = line[2] == '1';
    file.path = std::string(rest.substr(0, *pathLength));
    file.bytes = std::string(rest.substr(*pathLength, *bytesLength));
    // Leaves rest at the start of the next line. With a path of 5 bytes and contents of 2, 8 bytes
    // go, the last being the line feed.
    rest.remove_prefix(*pathLength + *bytesLength + 1);
    return file;
}

}  // namespace

// A writable whole file "X.TXT" containing "hi" becomes the line "file w 0 5 2", then "X.TXThi"
// and a line feed.
std::string encodeSessionRecord(const SessionRecord& record) {
    std::string bytes(header);
    bytes += labelWord;
    for (const char c : record.label) {
        // A line feed would end the label early for takeLine and leave its remainder to be read as
        // a file line, so it becomes a space. Such a label does not come back identical.
        bytes += c == '\n' ? ' ' : c;
    }
    bytes += '\n';
    for (const PutBackFile& file : record.files) {
        bytes += fileWord;
        bytes += kindLetter(file.kind);
        bytes += file.readOnly ? " 1 " : " 0 ";
        bytes += std::to_string(file.path.size()) + " " + std::to_string(file.bytes.size()) + "\n";
        bytes += file.path + file.bytes + "\n";
    }
    bytes += closing;
    return bytes;
}

std::optional<SessionRecord> decodeSessionRecord(std::string_view bytes) {
    if (bytes.substr(0, header.size()) != header) {
        return std::nullopt;
    }
    std::string_view rest = bytes.substr(header.size());
    const std::optional<std::string_view> label = takeLine(rest);
    if (!label || label->substr(0, labelWord.size()) != labelWord) {
        return std::nullopt;
    }
    SessionRecord record;
    record.label = std::string(label->substr(labelWord.size()));
    for (;;) {
        const std::optional<std::string_view> line = takeLine(rest);
        if (!line) {
            return std::nullopt;
        }
        // takeLine has removed the line feed, so the closing text is compared without its own.
        if (*line == closing.substr(0, closing.size() - 1)) {
            // Bytes after the closing line spoil the record too.
            return rest.empty() ? std::optional<SessionRecord>(record) : std::nullopt;
        }
        if (line->substr(0, fileWord.size()) != fileWord) {
            return std::nullopt;
        }
        // Takes the contents off rest as well, so that the next turn of the loop starts at a line
        // and not inside a file's data.
        std::optional<PutBackFile> file = takeFile(*line, rest);
        if (!file) {
            return std::nullopt;
        }
        record.files.push_back(std::move(*file));
    }
}

}  // namespace formats
