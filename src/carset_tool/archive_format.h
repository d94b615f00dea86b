#pragma once
// The two forms of a car set: the DAT archive (a 2-byte count, a directory of 27-byte
// entries, then the members' contents back to back) and the PCK list (archive name, count,
// then one member name a word). Encoding and decoding of both, and the rule for which
// member names may be used as files of the current folder.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace mforge {

constexpr std::size_t countSize = 2;
constexpr std::size_t entrySize = 27;
constexpr std::uint16_t entryConstant = 5;
constexpr std::size_t nameFieldSize = 13;
constexpr std::size_t nameLimit = 12;  // characters before the name field's zero byte
constexpr std::size_t copyBlockSize = 16384;
// The list head is read with a 15-byte line reader: at most 14 characters a read.
constexpr std::size_t listHeadBufferSize = 15;
// The directory must lie within the first 65,535 bytes: 2 + 27 x 2427 is the most that fits.
constexpr std::int64_t maxEntries = 2427;

// One directory entry. The constant word and the second length are written, never read.
struct ArchiveEntry {
    std::uint16_t constantWord = entryConstant;
    std::uint32_t length = 0;
    std::uint32_t lengthAgain = 0;
    std::array<char, nameFieldSize> name{};  // zero-terminated within the field
    std::uint32_t dataOffset = 0;
};

using EntryBytes = std::array<unsigned char, entrySize>;

EntryBytes encodeEntry(const ArchiveEntry& entry);
ArchiveEntry decodeEntry(const EntryBytes& bytes);

// The name in the entry's field, or nothing when the field holds no zero byte.
std::optional<std::string> entryName(const ArchiveEntry& entry);
// Stores a name of at most 12 characters, zero-filling the rest of the field; false (and
// the field unchanged) for a longer name.
bool setEntryName(ArchiveEntry& entry, std::string_view name);

// Position of the first member's data in an archive of `count` entries.
constexpr std::uint32_t firstDataOffset(std::uint32_t count) {
    return static_cast<std::uint32_t>(countSize + entrySize * count);
}
// Position of the directory slot of entry `index` (from 0).
constexpr std::int64_t slotPosition(std::int64_t index) {
    return static_cast<std::int64_t>(countSize) + static_cast<std::int64_t>(entrySize) * index;
}

// Writes the count and reserves the directory with zero bytes, at the current position.
bool writeArchiveHead(platform::File& archive, std::uint16_t count);
// Reads the count at the current position; false when fewer than 2 bytes are left.
bool readArchiveCount(platform::File& archive, std::uint16_t& count);
// Writes or reads one entry at the current position; reading fails on a short read.
bool writeEntry(platform::File& archive, const ArchiveEntry& entry);
bool readEntry(platform::File& archive, ArchiveEntry& entry);

// Reads the list head: two line reads of at most 14 characters; the first is dropped and
// the second converted as a decimal number (0 when it holds no digits or is missing).
std::int64_t readListHead(platform::File& list);
// Reads the next white-space-separated word; false when none is left. A very long word is
// consumed whole but kept only in part (enough to be seen as too long).
bool readListName(platform::File& list, std::string& name);
// Writes line 1 (archive name) and line 2 (count) of a list.
bool writeListHead(platform::File& list, std::string_view archiveName, unsigned count);
bool appendListName(platform::File& list, std::string_view name);

// Why a list's text cannot be read as the packer reads it (lines ending in CR LF or LF, a
// first line of at most 13 characters).
enum class ListProblem {
    None,
    LoneCarriageReturn,  // a line end of CR alone: text mode would merge the lines
    FirstLineTooLong,    // the count would be read from the first line's rest
};
ListProblem checkListText(std::string_view bytes);

// Why a member name cannot be used as a file of the current folder.
enum class NameProblem {
    None,
    Empty,
    TooLong,       // more than 12 characters
    LeadsOutside,  // a separator, a drive, "." or ".."
    BadCharacter,  // a blank or a control character, which no list line can carry
};
NameProblem checkMemberName(std::string_view name);

// The other file of a pair: `lowerName` with the three letters after the first occurrence
// of `extension` (".pck" or ".dat") replaced by `replacement` ("dat" or "pck").
std::string pairedName(std::string_view lowerName, std::string_view extension,
                       std::string_view replacement);

}  // namespace mforge
