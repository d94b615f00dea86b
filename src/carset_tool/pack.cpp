#include "carset_tool/pack.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "carset_tool/archive_format.h"

namespace mforge {

namespace {

constexpr std::uint64_t offsetLimit = std::numeric_limits<std::uint32_t>::max();

// What a pack keeps between its members. The new archive is written under a temporary name
// and takes the archive's name only once it is complete.
struct PackRun {
    explicit PackRun(const std::string& list)
        : listName(list), archiveName(pairedName(list, ".pck", "dat")) {}

    const std::string& listName;
    std::string archiveName;
    platform::File list;
    platform::NewFile archive;
    std::uint16_t count = 0;
    std::uint32_t runningOffset = 0;
    std::vector<std::string> packed;
};

void reportArchiveWriteFailure(const PackRun& run, int error) {
    reportFileError("write", run.archiveName, error);
}

// Packs the next member the list names. False (after its message) when the pack must stop.
bool packMember(PackRun& run, std::int64_t index) {
    std::string name;
    if (!readListName(run.list, name)) {
        if (run.list.readFailed()) {
            reportFileError("read", run.listName, run.list.error());
        } else {
            std::printf("\n'%s' names fewer files than the %u it counts !!!\n",
                        run.listName.c_str(), static_cast<unsigned>(run.count));
        }
        return false;
    }
    if (!usableMemberName(name, run.archiveName, run.listName, "can't pack it")) {
        return false;
    }
    ArchiveEntry entry;
    setEntryName(entry, name);
    platform::File member = platform::File::openUnlinked(name, platform::OpenKind::ReadWrite,
                                                         platform::FileMode::Binary);
    if (!member && meansNotFound(member.error())) {
        std::printf("\n'%-13s' file not found !!!\n", name.c_str());
        return false;
    }
    if (!member) {
        reportFileError("open", name, member.error());
        return false;
    }
    const platform::FileSize size = member.size();
    if (!size.yes()) {
        reportFileError("examine", name, size.error());
        return false;
    }
    const std::int64_t length = size.bytes();
    if (static_cast<std::uint64_t>(length) + run.runningOffset > offsetLimit) {
        std::printf("\n'%s' - file too big for a DAT file, can't pack it !!!\n", name.c_str());
        return false;
    }
    entry.length = static_cast<std::uint32_t>(length);
    entry.lengthAgain = entry.length;
    entry.dataOffset = run.runningOffset;
    run.runningOffset += entry.length;

    platform::File& archive = run.archive.file();
    const std::int64_t slot = slotPosition(index);
    CopyResult copied = CopyResult::WriteFailed;
    if (archive.seek(slot) && writeEntry(archive, entry) && archive.seek(entry.dataOffset)) {
        copied = copyBytes(member, archive, entry.length);
    }
    if (copied == CopyResult::ReadShort) {
        if (member.readFailed()) {
            reportFileError("read", name, member.error());
        } else {
            std::printf("\n'%s' became shorter while it was packed !!!\n", name.c_str());
        }
        return false;
    }
    if (copied == CopyResult::WriteFailed) {
        reportArchiveWriteFailure(run, archive.error());
        return false;
    }
    if (!member.close()) {
        reportFileError("close", name, member.error());
        return false;
    }
    std::printf("%-13s packed\n", name.c_str());
    run.packed.push_back(name);
    return true;
}

// Deletes the member files of a complete pack. One that is gone or read-only is passed over
// without a word; one that cannot be examined or deleted for another reason (a failing disk)
// is told with its reason, and the run does not end as a success. False after such a message.
bool deleteListedFiles(const std::vector<std::string>& names) {
    bool allDone = true;
    for (const std::string& name : names) {
        const platform::FileStatus removed = platform::removeFile(name);
        if (!removed && !meansNotFound(removed.error())) {
            reportFileError("delete", name, removed.error());
            allDone = false;
        }
    }
    return allDone;
}

// Checks the list's text as a whole before anything is written; false after its message.
bool listTextUsable(const std::string& listName) {
    const platform::FileContents text = platform::wholeUnlinkedFile(listName);
    if (!text.yes()) {
        reportFileError("read", listName, text.error());
        return false;
    }
    switch (checkListText(text.bytes())) {
        case ListProblem::None:
            return true;
        case ListProblem::LoneCarriageReturn:
            std::printf("\n'%s' - its lines must end in CR LF, can't pack it !!!\n",
                        listName.c_str());
            return false;
        case ListProblem::FirstLineTooLong:
            std::printf("\n'%s' - its first line is longer than 13 characters, can't pack it !!!\n",
                        listName.c_str());
            return false;
    }
    return false;
}

// Opens the list and reads its head; false after its message.
bool openList(PackRun& run) {
    run.list = platform::File::openUnlinked(run.listName, platform::OpenKind::Read,
                                            platform::FileMode::Text);
    if (!run.list && platform::meansMissing(run.list.error())) {
        std::printf("I can't find '%s' file and thus can't continue !\n", run.listName.c_str());
        return false;
    }
    if (!run.list) {
        reportFileError("open", run.listName, run.list.error());
        return false;
    }
    if (!listTextUsable(run.listName)) {
        return false;
    }
    const std::int64_t count = readListHead(run.list);
    if (run.list.readFailed()) {
        reportFileError("read", run.listName, run.list.error());
        return false;
    }
    if (count < 0 || count > maxEntries) {
        std::printf("\n'%s' - the number of files must be 0 to %lld !!!\n", run.listName.c_str(),
                    static_cast<long long>(maxEntries));
        return false;
    }
    run.count = static_cast<std::uint16_t>(count);
    return true;
}

// Starts the new archive: its count and the reserved directory.
bool startArchive(PackRun& run) {
    const platform::FileAttributes old = platform::attributesOf(run.archiveName);
    if (old.unknown()) {
        reportFileError("examine", run.archiveName, old.error());
        return false;
    }
    if (old.yes() && (old.bits() & platform::attrReadOnly) != 0) {
        std::printf("\nI can't create '%s' file !!!\n", run.archiveName.c_str());
        return false;
    }
    run.archive = platform::NewFile::create(run.archiveName, platform::FileMode::Binary);
    if (!run.archive) {
        reportFileError("create", run.archiveName, run.archive.error());
        return false;
    }
    run.runningOffset = firstDataOffset(run.count);
    if (!writeArchiveHead(run.archive.file(), run.count)) {
        reportArchiveWriteFailure(run, run.archive.error());
        return false;
    }
    return true;
}

}  // namespace

bool packArchive(const std::string& name) {
    if (name.find(".pck") == std::string::npos) {
        std::printf("\nTo pack file you must use file with PCK extension !\n");
        return true;
    }
    // Nothing is written until the list is known to be whole, and the old archive stays
    // until the new one is complete and on disk; only then are the members deleted.
    PackRun run(name);
    if (!openList(run) || !startArchive(run)) {
        return false;
    }
    for (std::int64_t index = 0; index < run.count; ++index) {
        if (!packMember(run, index)) {
            return false;
        }
    }
    if (const platform::FileStatus committed = run.archive.commit(); !committed) {
        reportArchiveWriteFailure(run, committed.error());
        return false;
    }
    return deleteListedFiles(run.packed);
}

}  // namespace mforge
