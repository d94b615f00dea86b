#pragma once
// Archive bytes built by hand, independently of the tool, for expected results and for
// archives the tool itself would never write.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mforge_testing {

struct Member {
    std::string name;
    std::string data;
};

// Little-endian bytes of a number.
std::string littleEndian(std::uint32_t value, int bytes);

// One 27-byte directory entry; `nameField` is padded with zero bytes (or cut) to 13 bytes.
std::string entryBytes(std::string_view nameField, std::uint32_t length, std::uint32_t offset);

// An archive as the packer writes it: count, directory, contents back to back.
std::string archiveOf(const std::vector<Member>& members);

}  // namespace mforge_testing
