#include "carset_tool/unpack.h"

#include <cstdio>
#include <optional>

#include "carset_tool/archive_format.h"

namespace mforge {

namespace {

// What an unpack keeps between its members.
struct UnpackRun {
    UnpackRun(const std::string& archive, CarSetFiles& openFiles)
        : archiveName(archive), listName(pairedName(archive, ".dat", "pck")), files(openFiles) {}

    const std::string& archiveName;
    std::string listName;
    CarSetFiles& files;
    std::int64_t archiveLength = 0;
};

enum class UnpackStep { Next, Stop };

// Writes the member file of an entry whose name and data were checked.
UnpackStep writeMember(UnpackRun& run, const ArchiveEntry& entry, const std::string& name) {
    platform::File member =
        platform::File::open(name, platform::OpenKind::Write, platform::FileMode::Binary);
    if (!member) {
        std::printf("\nI can't create '%s' file !!!\n", name.c_str());
        return UnpackStep::Next;
    }
    CopyResult copied = CopyResult::ReadShort;
    if (run.files.archive.seek(entry.dataOffset)) {
        copied = copyBytes(run.files.archive, member, entry.length);
    }
    if (copied != CopyResult::Copied) {
        member.close();
        platform::removeFile(name);
        std::printf("\nI can't %s '%s' file !!!\n",
                    copied == CopyResult::WriteFailed ? "write" : "read",
                    copied == CopyResult::WriteFailed ? name.c_str() : run.archiveName.c_str());
        return UnpackStep::Stop;
    }
    if (!appendListName(run.files.list, name)) {
        std::printf("\nI can't write '%s' file !!!\n", run.listName.c_str());
        return UnpackStep::Stop;
    }
    std::printf("%-13s written\n", name.c_str());
    return UnpackStep::Next;
}

// Unpacks the entry at directory slot `index`. A member that cannot be written safely is
// skipped with a message; a directory that runs past the end of the archive stops the unpack.
UnpackStep unpackMember(UnpackRun& run, std::int64_t index) {
    ArchiveEntry entry;
    if (!run.files.archive.seek(slotPosition(index)) || !readEntry(run.files.archive, entry)) {
        std::printf("\n'%s' is damaged - its directory runs past the end of the file !!!\n",
                    run.archiveName.c_str());
        return UnpackStep::Stop;
    }
    const std::optional<std::string> name = entryName(entry);
    if (!name) {
        const std::string field(entry.name.begin(), entry.name.end());
        std::printf("\n'%s' - not a valid file name, not written !!!\n", printable(field).c_str());
        return UnpackStep::Next;
    }
    if (!usableMemberName(*name, run.archiveName, run.listName, "not written")) {
        return UnpackStep::Next;
    }
    if (static_cast<std::int64_t>(entry.dataOffset) + entry.length > run.archiveLength) {
        std::printf("\n'%s' - its data lies beyond the end of '%s', not written !!!\n",
                    name->c_str(), run.archiveName.c_str());
        return UnpackStep::Next;
    }
    return writeMember(run, entry, *name);
}

}  // namespace

void unpackArchive(const std::string& name, CarSetFiles& files) {
    if (name.find(".dat") == std::string::npos) {
        std::printf("\nTo unpack file you must use file with DAT extension !\n");
        return;
    }
    UnpackRun run(name, files);
    files.archive =
        platform::File::open(name, platform::OpenKind::ReadWrite, platform::FileMode::Binary);
    if (!files.archive) {
        printMessage("PCK file not exists !!");
        refuse();
    }
    std::uint16_t count = 0;
    if (!readArchiveCount(files.archive, count)) {
        std::printf("\n'%s' is damaged - it is too short to hold its number of files !!!\n",
                    name.c_str());
        return;
    }
    run.archiveLength = files.archive.length();
    files.list =
        platform::File::open(run.listName, platform::OpenKind::Write, platform::FileMode::Text);
    if (!files.list || !writeListHead(files.list, name, count)) {
        std::printf("\nI can't create '%s' file !!!\n", run.listName.c_str());
        return;
    }
    for (std::int64_t index = 0; index < count; ++index) {
        if (unpackMember(run, index) == UnpackStep::Stop) {
            return;
        }
    }
}

}  // namespace mforge
