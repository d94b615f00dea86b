/*
 * Turns directory entries and list lines into bytes and back, and judges list texts and member
 * names before they are used. On the archive side the head reserves an empty directory, and
 * entries pass through a fixed 27-byte block in both directions. On the list side readListHead
 * must come first, as readListName then takes words from where it stopped. The functions work at
 * the file's current position, so placing it is up to the caller.
 */
#include "carset_tool/archive_format.h"

#include <algorithm>
#include <cstring>

#include "formats/fields.h"
#include "platform/text.h"

namespace mforge {

namespace {

// Offsets of the fields inside an entry.
constexpr std::size_t constantAt = 0;
// Each offset is the one before plus that field's size: 2, 4, 4 and 13 bytes lead to 23, and the
// last 4 bytes end at 27, the entry size.
constexpr std::size_t lengthAt = 2;
constexpr std::size_t lengthAgainAt = 6;
constexpr std::size_t nameAt = 10;
constexpr std::size_t dataOffsetAt = 23;

// How much of an over-long list word is kept: enough to show it in a message.
constexpr std::size_t keptWordLimit = 64;

using formats::putLittleEndian;
using platform::isBlank;

std::uint32_t getLittleEndian(const unsigned char* in, std::size_t bytes) {
    return static_cast<std::uint32_t>(formats::getLittleEndian(in, bytes));
}

}  // namespace

// Fields are placed one by one because the struct in memory may hold padding. The whole name field
// is copied, so bytes after its zero survive decoding and encoding.
EntryBytes encodeEntry(const ArchiveEntry& entry) {
    EntryBytes bytes{};
    putLittleEndian(bytes.data() + constantAt, entry.constantWord, 2);
    putLittleEndian(bytes.data() + lengthAt, entry.length, 4);
    putLittleEndian(bytes.data() + lengthAgainAt, entry.lengthAgain, 4);
    std::memcpy(bytes.data() + nameAt, entry.name.data(), nameFieldSize);
    putLittleEndian(bytes.data() + dataOffsetAt, entry.dataOffset, 4);
    return bytes;
}

ArchiveEntry decodeEntry(const EntryBytes& bytes) {
    ArchiveEntry entry;
    entry.constantWord = static_cast<std::uint16_t>(getLittleEndian(bytes.data() + constantAt, 2));
    entry.length = getLittleEndian(bytes.data() + lengthAt, 4);
    entry.lengthAgain = getLittleEndian(bytes.data() + lengthAgainAt, 4);
    std::memcpy(entry.name.data(), bytes.data() + nameAt, nameFieldSize);
    entry.dataOffset = getLittleEndian(bytes.data() + dataOffsetAt, 4);
    return entry;
}

std::optional<std::string> entryName(const ArchiveEntry& entry) {
    auto end = std::find(entry.name.begin(), entry.name.end(), '\0');
    if (end == entry.name.end()) {
        return std::nullopt;
    }
    return std::string(entry.name.begin(), end);
}

bool setEntryName(ArchiveEntry& entry, std::string_view name) {
    // Checked before the field is cleared, so a refused name changes nothing. A name of 12
    // characters still leaves the 13th byte zero.
    if (name.size() > nameLimit) {
        return false;
    }
    entry.name.fill('\0');
    std::copy(name.begin(), name.end(), entry.name.begin());
    return true;
}

bool writeArchiveHead(platform::File& archive, std::uint16_t count) {
    unsigned char head[countSize];
    putLittleEndian(head, count, countSize);
    if (!archive.write(head, countSize)) {
        return false;
    }
    // For 2 entries this is 54 bytes, which leaves the position at 56, the value of
    // firstDataOffset(2).
    const std::string directory(entrySize * count, '\0');
    return archive.write(directory);
}

bool readArchiveCount(platform::File& archive, std::uint16_t& count) {
    unsigned char head[countSize];
    if (archive.read(head, countSize) != countSize) {
        return false;
    }
    count = static_cast<std::uint16_t>(getLittleEndian(head, countSize));
    return true;
}

bool writeEntry(platform::File& archive, const ArchiveEntry& entry) {
    const EntryBytes bytes = encodeEntry(entry);
    return archive.write(bytes.data(), bytes.size());
}

bool readEntry(platform::File& archive, ArchiveEntry& entry) {
    EntryBytes bytes{};
    // A short read returns before `entry` is assigned, so the caller's entry keeps its old
    // contents.
    if (archive.read(bytes.data(), bytes.size()) != bytes.size()) {
        return false;
    }
    entry = decodeEntry(bytes);
    return true;
}

// The count comes back as written, so it may be negative or above maxEntries; the caller has to
// check its range.
std::int64_t readListHead(platform::File& list) {
    std::string line;
    list.readLine(line, listHeadBufferSize);  // the archive name: not used
    if (!list.readLine(line, listHeadBufferSize)) {
        return 0;
    }
    return platform::parseDecimal(line);
}

bool readListName(platform::File& list, std::string& name) {
    name.clear();
    int c = list.getChar();
    while (c != -1 && isBlank(c)) {
        c = list.getChar();
    }
    if (c == -1) {
        return false;
    }
    // The blank that ends the word is consumed with it; the next read skips the rest.
    while (c != -1 && !isBlank(c)) {
        // The 64 characters kept are still over the 12 allowed, so a shortened word cannot pass
        // checkMemberName as a good name.
        if (name.size() < keptWordLimit) {
            name.push_back(static_cast<char>(c));
        }
        c = list.getChar();
    }
    return true;
}

ListProblem checkListText(std::string_view bytes) {
    if (platform::hasLoneCarriageReturn(bytes)) {
        return ListProblem::LoneCarriageReturn;
    }
    // Line 1 as text mode reads it: up to its line feed or a Ctrl-Z, carriage returns dropped.
    const std::string_view first = bytes.substr(0, bytes.find_first_of("\n\x1a"));
    const auto carriageReturns = std::count(first.begin(), first.end(), '\r');
    const auto length = static_cast<std::ptrdiff_t>(first.size()) - carriageReturns;
    // The limit is 13 because the line feed takes the 14th character of the read. With 14
    // characters the line feed would be left for the second read, and the count would come out as
    // 0.
    if (length > static_cast<std::ptrdiff_t>(listHeadBufferSize) - 2) {
        return ListProblem::FirstLineTooLong;
    }
    return ListProblem::None;
}

// The name's length is not checked here; above 13 characters, readListHead would not find the
// count.
bool writeListHead(platform::File& list, std::string_view archiveName, unsigned count) {
    std::string head(archiveName);
    head += '\n';
    head += std::to_string(count);
    head += '\n';
    return list.write(head);
}

bool appendListName(platform::File& list, std::string_view name) {
    std::string line(name);
    line += '\n';
    return list.write(line);
}

NameProblem checkMemberName(std::string_view name) {
    if (name.empty()) {
        return NameProblem::Empty;
    }
    // Tested before the length, so a long name with a separator is reported as LeadsOutside.
    if (name == "." || name == ".." || name.find_first_of("\\/:") != std::string_view::npos) {
        return NameProblem::LeadsOutside;
    }
    for (char c : name) {
        // As a signed char, a byte above 127 would be negative and be refused as a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 127) {
            return NameProblem::BadCharacter;
        }
    }
    if (name.size() > nameLimit) {
        return NameProblem::TooLong;
    }
    return NameProblem::None;
}

// The search is exact, hence the lower-case name: "wvydh78.pck" has its dot at 7, and the letters
// from 8 become "dat". Without the extension the name comes back unchanged, so both files of the
// pair would be the same.
std::string pairedName(std::string_view lowerName, std::string_view extension,
                       std::string_view replacement) {
    std::string paired(lowerName);
    const std::size_t at = paired.find(extension);
    if (at != std::string::npos) {
        paired.replace(at + 1, replacement.size(), replacement);
    }
    return paired;
}

}  // namespace mforge
