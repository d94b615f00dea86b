/*
 * Reads an archive's directory and cuts out a member's bytes, so a caller lists the entries first
 * and then passes one back with the same archive. A two-byte count is followed by 27-byte entries,
 * so a single entry ends at offset 29.
 */
#include "support/archive_bytes.h"

namespace fuzzing {

namespace {

constexpr std::size_t entryBytes = 27;
constexpr std::size_t nameField = 13;

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

}  // namespace

std::vector<ListedMember> archiveDirectory(std::string_view archive) {
    std::vector<ListedMember> members;
    if (archive.size() < 2) {
        return members;
    }
    const std::uint32_t count = littleEndian(archive, 0, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t slot = 2 + entryBytes * i;
        // A count larger than the archive can hold yields just the entries that fit whole.
        if (slot + entryBytes > archive.size()) {
            break;
        }
        ListedMember member;
        member.length = littleEndian(archive, slot + 2, 4);
        const std::string_view field = archive.substr(slot + 10, nameField);
        member.name = std::string(field.substr(0, field.find('\0')));
        member.dataOffset = littleEndian(archive, slot + 23, 4);
        members.push_back(member);
    }
    return members;
}

std::optional<std::string_view> memberBytes(std::string_view archive, const ListedMember& member) {
    // The sum is taken in 64 bits: in 32 bits, offset 0xFFFFFFFF plus length 2 would wrap to 1 and
    // pass the check.
    const std::uint64_t end = std::uint64_t{member.dataOffset} + member.length;
    if (end > archive.size()) {
        return std::nullopt;
    }
    return archive.substr(member.dataOffset, member.length);
}

}  // namespace fuzzing
