/*
 * Builds archive bytes from the bottom up: numbers become little-endian bytes, these make the
 * directory entries, and the count, the entries and the joined contents make the archive.
 */
#include "carset_tool/archive_bytes.h"

namespace mforge_testing {

std::string littleEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
    return out;
}

std::string entryBytes(std::string_view nameField, std::uint32_t length, std::uint32_t offset) {
    std::string field(nameField.substr(0, 13));
    field.resize(13, '\0');
    // 2 + 4 + 4 + 13 + 4 = 27 bytes, with the length written twice.
    return littleEndian(5, 2) + littleEndian(length, 4) + littleEndian(length, 4) + field +
           littleEndian(offset, 4);
}

std::string archiveOf(const std::vector<Member>& members) {
    const auto count = static_cast<std::uint32_t>(members.size());
    std::string directory = littleEndian(count, 2);
    std::string contents;
    // Contents start behind the count and directory: with two members the first offset is 2 + 54 =
    // 56.
    std::uint32_t offset = 2 + 27 * count;
    for (const Member& member : members) {
        const auto length = static_cast<std::uint32_t>(member.data.size());
        directory += entryBytes(member.name, length, offset);
        contents += member.data;
        offset += length;
    }
    return directory + contents;
}

}  // namespace mforge_testing
