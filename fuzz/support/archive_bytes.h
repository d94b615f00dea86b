#pragma once
// The DAT archive read independently of m-forge, to check what the tool wrote or kept: the
// count, each entry's name, length and data offset, and a member's bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

struct ListedMember {
    std::string name;  // the name field up to its zero byte (the whole field without one)
    std::uint32_t length = 0;
    std::uint32_t dataOffset = 0;
};

// The entries of an archive whose directory lies wholly inside it.
std::vector<ListedMember> archiveDirectory(std::string_view archive);

// The bytes of a member, or nothing when they lie past the end of the archive.
std::optional<std::string_view> memberBytes(std::string_view archive, const ListedMember& member);

}  // namespace fuzzing
