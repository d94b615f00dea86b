// A DAT archive as the input: "m-forge set.dat -u" unpacks it in an empty folder. Every
// 27-byte window of it also goes through the entry decoder. The archive itself is never
// changed, and every file the unpack leaves is a member of it with exactly its bytes (DOS
// names: without regard to case).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "carset_tool/archive_format.h"
#include "carset_tool/commands.h"
#include "platform/text.h"
#include "support/archive_bytes.h"
#include "support/scratch_folder.h"

namespace {

void decodeEveryWindow(std::string_view bytes) {
    for (std::size_t at = 0; at + mforge::entrySize <= bytes.size(); at += 9) {
        mforge::EntryBytes window{};
        for (std::size_t i = 0; i < window.size(); ++i) {
            window[i] = static_cast<unsigned char>(bytes[at + i]);
        }
        const mforge::ArchiveEntry entry = mforge::decodeEntry(window);
        fuzzing::require(mforge::encodeEntry(entry) == window, "an entry encodes as it decoded");
        if (const auto name = mforge::entryName(entry)) {
            fuzzing::require(name->size() <= mforge::nameLimit, "a name holds 12 characters");
            static_cast<void>(mforge::checkMemberName(*name));
        }
    }
}

// True when some entry of that name holds exactly these bytes.
bool isMemberWithBytes(std::string_view archive, const std::vector<fuzzing::ListedMember>& dir,
                       const std::string& name, const std::string& bytes) {
    for (const fuzzing::ListedMember& member : dir) {
        const auto data = fuzzing::memberBytes(archive, member);
        if (platform::lowerCase(member.name) == platform::lowerCase(name) && data &&
            *data == bytes) {
            return true;
        }
    }
    return false;
}

void checkUnpackedFiles(std::string_view archive) {
    const std::vector<fuzzing::ListedMember> dir = fuzzing::archiveDirectory(archive);
    const std::string listing = fuzzing::listScratchFolder();
    std::size_t start = 0;
    while (start < listing.size()) {
        const std::size_t end = listing.find('\n', start);
        const std::string name = listing.substr(start, end - start);
        start = end + 1;
        if (name == "set.dat" || name == "set.pck") {
            continue;
        }
        fuzzing::require(isMemberWithBytes(archive, dir, name, fuzzing::readScratchFile(name)),
                         "an unpacked file holds its member's bytes");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view archive = fuzzing::asText(data, size);
    decodeEveryWindow(archive);
    fuzzing::freshScratchFolder();
    fuzzing::writeScratchFile("set.dat", archive);
    const int status = mforge::runMForge({"set.dat", "-u"});
    fuzzing::require(status == 0 || status == 1, "m-forge ends with 0 or 1");
    fuzzing::require(fuzzing::readScratchFile("set.dat") == archive, "the archive is kept");
    checkUnpackedFiles(archive);
    return 0;
}
