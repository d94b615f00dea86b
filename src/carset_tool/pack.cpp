#include "carset_tool/pack.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "carset_tool/archive_format.h"

namespace mforge {

namespace {

constexpr std::uint64_t offsetLimit = std::numeric_limits<std::uint32_t>::max();

// What a pack keeps between its members.
struct PackRun {
    PackRun(const std::string& list, CarSetFiles& openFiles)
        : listName(list), archiveName(pairedName(list, ".pck", "dat")), files(openFiles) {}

    const std::string& listName;
    std::string archiveName;
    CarSetFiles& files;
    std::uint16_t count = 0;
    std::uint32_t runningOffset = 0;
    std::vector<std::string> packed;
};

// Packs the next member the list names. False (after its message) when the pack must stop.
bool packMember(PackRun& run, std::int64_t index) {
    std::string name;
    if (!readListName(run.files.list, name)) {
        std::printf("\n'%s' names fewer files than the %u it counts !!!\n", run.listName.c_str(),
                    static_cast<unsigned>(run.count));
        return false;
    }
    if (!usableMemberName(name, run.archiveName, run.listName, "can't pack it")) {
        return false;
    }
    ArchiveEntry entry;
    setEntryName(entry, name);
    platform::File member =
        platform::File::open(name, platform::OpenKind::ReadWrite, platform::FileMode::Binary);
    if (!member) {
        std::printf("\n'%-13s' file not found !!!\n", name.c_str());
        return false;
    }
    const std::int64_t length = member.length();
    if (length < 0 || static_cast<std::uint64_t>(length) + run.runningOffset > offsetLimit) {
        std::printf("\n'%s' - file too big for a DAT file, can't pack it !!!\n", name.c_str());
        return false;
    }
    entry.length = static_cast<std::uint32_t>(length);
    entry.lengthAgain = entry.length;
    entry.dataOffset = run.runningOffset;
    run.runningOffset += entry.length;

    platform::File& archive = run.files.archive;
    const std::int64_t slot = slotPosition(index);
    CopyResult copied = CopyResult::WriteFailed;
    if (archive.seek(slot) && writeEntry(archive, entry) && archive.seek(entry.dataOffset)) {
        copied = copyBytes(member, archive, entry.length);
    }
    if (copied == CopyResult::ReadShort) {
        std::printf("\nI can't read '%s' file !!!\n", name.c_str());
        return false;
    }
    if (copied == CopyResult::WriteFailed) {
        std::printf("\nI can't write '%s' file !!!\n", run.archiveName.c_str());
        return false;
    }
    member.close();
    archive.seek(slot + static_cast<std::int64_t>(entrySize));
    std::printf("%-13s packed\n", name.c_str());
    run.packed.push_back(name);
    return true;
}

// Deletes the member files of a complete pack; one that cannot be deleted is passed over.
void deleteListedFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        platform::removeFile(name);
    }
}

}  // namespace

void packArchive(const std::string& name, CarSetFiles& files) {
    if (name.find(".pck") == std::string::npos) {
        std::printf("\nTo pack file you must use file with PCK extension !\n");
        return;
    }
    PackRun run(name, files);
    files.archive = platform::File::open(run.archiveName, platform::OpenKind::CreateReadWrite,
                                         platform::FileMode::Binary);
    if (!files.archive) {
        std::printf("\nI can't create '%s' file !!!\n", run.archiveName.c_str());
        return;
    }
    files.list = platform::File::open(name, platform::OpenKind::Read, platform::FileMode::Text);
    if (!files.list) {
        std::printf("I can't find '%s' file and thus can't continue !\n", name.c_str());
        return;
    }
    const std::int64_t count = readListHead(files.list);
    if (count < 0 || count > maxEntries) {
        std::printf("\n'%s' - the number of files must be 0 to %lld !!!\n", name.c_str(),
                    static_cast<long long>(maxEntries));
        return;
    }
    run.count = static_cast<std::uint16_t>(count);
    run.runningOffset = firstDataOffset(run.count);
    if (!writeArchiveHead(files.archive, run.count) || !files.archive.seek(countSize)) {
        std::printf("\nI can't write '%s' file !!!\n", run.archiveName.c_str());
        return;
    }
    for (std::int64_t index = 0; index < count; ++index) {
        if (!packMember(run, index)) {
            return;
        }
    }
    deleteListedFiles(run.packed);
}

}  // namespace mforge
