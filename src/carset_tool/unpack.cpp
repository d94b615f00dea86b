#include "carset_tool/unpack.h"

#include <cstdio>
#include <optional>

#include "carset_tool/archive_format.h"

namespace mforge {

namespace {

// What an unpack keeps between its members. The list and each member are written under a
// temporary name and take their own name only once complete.
struct UnpackRun {
    explicit UnpackRun(const std::string& archive)
        : archiveName(archive), listName(pairedName(archive, ".dat", "pck")) {}

    const std::string& archiveName;
    std::string listName;
    platform::File archive;
    platform::NewFile list;
    std::int64_t archiveLength = 0;
    // A member could not be created or written, or the archive not read: the list is then
    // not replaced, since it would not name what the archive holds.
    bool writeFailed = false;
};

// What became of one entry: written, skipped after its message (the unpack goes on), or the
// unpack stopped after its message.
enum class MemberOutcome { Written, Skipped, Stopped };

// A file of that name that DOS would not let a program create anew.
bool isReadOnlyFile(const std::string& name) {
    const std::optional<unsigned> attributes = platform::getAttributes(name);
    return attributes && (*attributes & platform::attrReadOnly) != 0;
}

// Writes the member file of an entry whose name and data were checked.
MemberOutcome writeMember(UnpackRun& run, const ArchiveEntry& entry, const std::string& name) {
    platform::NewFile member;
    if (!isReadOnlyFile(name)) {
        member = platform::NewFile::create(name, platform::FileMode::Binary);
    }
    if (!member) {
        std::printf("\nI can't create '%s' file !!!\n", name.c_str());
        run.writeFailed = true;
        return MemberOutcome::Skipped;
    }
    CopyResult copied = CopyResult::ReadShort;
    if (run.archive.seek(entry.dataOffset)) {
        copied = copyBytes(run.archive, member.file(), entry.length);
    }
    if (copied == CopyResult::Copied && !member.commit({.flushWhenNew = false})) {
        copied = CopyResult::WriteFailed;
    }
    if (copied != CopyResult::Copied) {
        std::printf("\nI can't %s '%s' file !!!\n",
                    copied == CopyResult::WriteFailed ? "write" : "read",
                    copied == CopyResult::WriteFailed ? name.c_str() : run.archiveName.c_str());
        run.writeFailed = true;
        return MemberOutcome::Stopped;
    }
    if (!appendListName(run.list.file(), name)) {
        std::printf("\nI can't write '%s' file !!!\n", run.listName.c_str());
        run.writeFailed = true;
        return MemberOutcome::Stopped;
    }
    std::printf("%-13s written\n", name.c_str());
    return MemberOutcome::Written;
}

// Unpacks the entry at directory slot `index`. A member that cannot be written safely is
// skipped with a message; a directory that runs past the end of the archive stops the unpack.
MemberOutcome unpackMember(UnpackRun& run, std::int64_t index) {
    ArchiveEntry entry;
    if (!run.archive.seek(slotPosition(index)) || !readEntry(run.archive, entry)) {
        if (run.archive.readFailed()) {
            std::printf("\nI can't read '%s' file !!!\n", run.archiveName.c_str());
            run.writeFailed = true;
        } else {
            std::printf("\n'%s' is damaged - its directory runs past the end of the file !!!\n",
                        run.archiveName.c_str());
        }
        return MemberOutcome::Stopped;
    }
    const std::optional<std::string> name = entryName(entry);
    if (!name) {
        const std::string field(entry.name.begin(), entry.name.end());
        std::printf("\n'%s' - not a valid file name, not written !!!\n", printable(field).c_str());
        return MemberOutcome::Skipped;
    }
    if (!usableMemberName(*name, run.archiveName, run.listName, "not written")) {
        return MemberOutcome::Skipped;
    }
    if (static_cast<std::int64_t>(entry.dataOffset) + entry.length > run.archiveLength) {
        std::printf("\n'%s' - its data lies beyond the end of '%s', not written !!!\n",
                    name->c_str(), run.archiveName.c_str());
        return MemberOutcome::Skipped;
    }
    return writeMember(run, entry, *name);
}

}  // namespace

bool unpackArchive(const std::string& name) {
    if (name.find(".dat") == std::string::npos) {
        std::printf("\nTo unpack file you must use file with DAT extension !\n");
        return true;
    }
    UnpackRun run(name);
    run.archive =
        platform::File::open(name, platform::OpenKind::ReadWrite, platform::FileMode::Binary);
    if (!run.archive) {
        printMessage("PCK file not exists !!");
        refuse();
    }
    std::uint16_t count = 0;
    if (!readArchiveCount(run.archive, count)) {
        if (run.archive.readFailed()) {
            std::printf("\nI can't read '%s' file !!!\n", name.c_str());
        } else {
            std::printf("\n'%s' is damaged - it is too short to hold its number of files !!!\n",
                        name.c_str());
        }
        return false;
    }
    run.archiveLength = run.archive.length();
    if (!isReadOnlyFile(run.listName)) {
        run.list = platform::NewFile::create(run.listName, platform::FileMode::Text);
    }
    if (!run.list || !writeListHead(run.list.file(), name, count)) {
        std::printf("\nI can't create '%s' file !!!\n", run.listName.c_str());
        return false;
    }
    bool allWritten = true;
    for (std::int64_t index = 0; index < count; ++index) {
        const MemberOutcome outcome = unpackMember(run, index);
        allWritten = allWritten && outcome == MemberOutcome::Written;
        if (outcome == MemberOutcome::Stopped) {
            break;
        }
    }
    // The list names the members written, also after entries that were passed over; after a
    // failure to write, the old list stays.
    if (run.writeFailed) {
        return false;
    }
    if (!run.list.commit()) {
        std::printf("\nI can't write '%s' file !!!\n", run.listName.c_str());
        return false;
    }
    return allWritten;
}

}  // namespace mforge
