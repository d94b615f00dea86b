// A PCK list as the input: "m-forge set.pck -p" packs it in a folder that holds three member
// files and an old archive. A pack that fails keeps the old archive and every member. The list is
// also read directly with the list readers. Whatever the list says, the bytes of a member file the
// pack deletes are in the new archive under its name (DOS names: without regard to case).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "carset_tool/archive_format.h"
#include "carset_tool/commands.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/archive_bytes.h"
#include "support/scratch_folder.h"

namespace {

struct Member {
    const char* name;
    const char* bytes;
};
constexpr std::array<Member, 3> members = {{
    {"a.txt", "first member\r\n"},
    {"CAR.3DO", "\x01\x02\x00\x03 shape"},
    {"b", ""},
}};

void readListDirectly() {
    platform::File list =
        platform::File::open("set.pck", platform::OpenKind::Read, platform::FileMode::Text);
    static_cast<void>(mforge::readListHead(list));
    std::string name;
    for (int i = 0; i < 5000 && mforge::readListName(list, name); ++i) {
        fuzzing::require(!name.empty(), "a list name is a word");
    }
}

const std::string oldArchive =
    std::string("\x01\x00\x05\x00\x03\x00\x00\x00\x03\x00\x00\x00old", 15) + std::string(10, '\0') +
    std::string("\x1d\x00\x00\x00", 4) + "OLD";

bool archiveHolds(const std::string& archive, const Member& member) {
    for (const fuzzing::ListedMember& entry : fuzzing::archiveDirectory(archive)) {
        const auto data = fuzzing::memberBytes(archive, entry);
        if (platform::lowerCase(entry.name) == platform::lowerCase(member.name) && data &&
            *data == std::string_view(member.bytes)) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view list = fuzzing::asText(data, size);
    fuzzing::freshScratchFolder();
    fuzzing::writeScratchFile("set.pck", list);
    for (const Member& member : members) {
        fuzzing::writeScratchFile(member.name, member.bytes);
    }
    fuzzing::writeScratchFile("set.dat", oldArchive);
    readListDirectly();
    const int status = mforge::runMForge({"set.pck", "-p"});
    fuzzing::require(status == 0 || status == 1, "m-forge ends with 0 or 1");
    fuzzing::require(fuzzing::readScratchFile("set.pck") == list, "the list is kept");
    const std::string archive = fuzzing::readScratchFile("set.dat");
    if (status == 1) {
        fuzzing::require(archive == oldArchive, "a failed pack keeps the old archive");
        for (const Member& member : members) {
            fuzzing::require(fuzzing::scratchFileExists(member.name),
                             "a failed pack deletes nothing");
        }
    }
    for (const Member& member : members) {
        fuzzing::require(fuzzing::scratchFileExists(member.name) || archiveHolds(archive, member),
                         "a deleted member's bytes are in the archive");
    }
    return 0;
}
