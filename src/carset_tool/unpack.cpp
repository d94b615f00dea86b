#include "carset_tool/unpack.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "carset_tool/archive_format.h"
#include "platform/new_file_batch.h"

namespace mforge {

namespace {

// What the console shows for one entry, in entry order: a text, or the outcome of a member
// whose file was written and waits to take its name.
struct ReportLine {
    std::string text;
    std::optional<std::size_t> file;  // the member's file in the batch
    std::string name;
};

// What an unpack keeps between its members. The members and the list are written whole under
// temporary names first, all put on the disk together, then renamed into place, the list
// last.
struct UnpackRun {
    explicit UnpackRun(const std::string& archive)
        : archiveName(archive), listName(pairedName(archive, ".dat", "pck")) {}

    const std::string& archiveName;
    std::string listName;
    platform::File archive;
    platform::NewFileBatch files;
    std::optional<std::size_t> list;
    std::int64_t archiveLength = 0;
    std::vector<ReportLine> report;
    // A member could not be created or written, or the archive not read: the list is then
    // not replaced, since it would not name what the archive holds.
    bool writeFailed = false;

    void say(std::string text) { report.push_back(ReportLine{std::move(text), {}, {}}); }
};

// What became of one entry: written, skipped after its message (the unpack goes on), or the
// unpack stopped after its message.
enum class MemberOutcome { Written, Skipped, Stopped };

// "\nI can't <what> '<name>' file (<the system's reason>) !!!\n"
std::string cannot(std::string_view what, std::string_view name, int error) {
    return "\nI can't " + std::string(what) + " '" + std::string(name) + "' file (" +
           failureReason(error) + ") !!!\n";
}

// The line of a member put in place: its name left-justified in 13 columns.
std::string writtenLine(const std::string& name) {
    std::string line = name;
    if (line.size() < 13) {
        line.resize(13, ' ');
    }
    return line + " written\n";
}

// Writes the member file of an entry whose name and data were checked, under its temporary
// name.
MemberOutcome writeMember(UnpackRun& run, const ArchiveEntry& entry, const std::string& name) {
    const std::optional<std::size_t> member = run.files.create(name, platform::FileMode::Binary);
    if (!member) {
        run.say(cannot("create", name, run.files.error()));
        run.writeFailed = true;
        return MemberOutcome::Skipped;
    }
    platform::File& file = run.files.file(*member);
    CopyResult copied = CopyResult::ReadShort;
    if (run.archive.seek(entry.dataOffset)) {
        copied = copyBytes(run.archive, file, entry.length);
    }
    int writeError = file.error();
    if (copied == CopyResult::Copied && !run.files.finish(*member)) {
        copied = CopyResult::WriteFailed;
        writeError = run.files.error();
    }
    if (copied != CopyResult::Copied) {
        run.files.discard(*member);
        if (copied == CopyResult::WriteFailed) {
            run.say(cannot("write", name, writeError));
        } else if (run.archive.readFailed()) {
            run.say(cannot("read", run.archiveName, run.archive.error()));
        } else {
            run.say("\n'" + run.archiveName + "' became shorter while it was unpacked !!!\n");
        }
        run.writeFailed = true;
        return MemberOutcome::Stopped;
    }
    if (platform::File& list = run.files.file(*run.list); !appendListName(list, name)) {
        run.say(cannot("write", run.listName, list.error()));
        run.writeFailed = true;
        return MemberOutcome::Stopped;
    }
    run.report.push_back(ReportLine{{}, member, name});
    return MemberOutcome::Written;
}

// Writes the entry at directory slot `index`. A member that cannot be written safely is
// skipped with a message; a directory that runs past the end of the archive stops the unpack.
MemberOutcome unpackMember(UnpackRun& run, std::int64_t index) {
    ArchiveEntry entry;
    if (!run.archive.seek(slotPosition(index)) || !readEntry(run.archive, entry)) {
        if (run.archive.readFailed()) {
            run.say(cannot("read", run.archiveName, run.archive.error()));
            run.writeFailed = true;
        } else {
            run.say("\n'" + run.archiveName +
                    "' is damaged - its directory runs past the end of the file !!!\n");
        }
        return MemberOutcome::Stopped;
    }
    const std::optional<std::string> name = entryName(entry);
    if (!name) {
        const std::string field(entry.name.begin(), entry.name.end());
        run.say("\n'" + printable(field) + "' - not a valid file name, not written !!!\n");
        return MemberOutcome::Skipped;
    }
    std::string refusal = memberNameRefusal(*name, run.archiveName, run.listName, "not written");
    if (!refusal.empty()) {
        run.say(std::move(refusal));
        return MemberOutcome::Skipped;
    }
    if (static_cast<std::int64_t>(entry.dataOffset) + entry.length > run.archiveLength) {
        run.say("\n'" + *name + "' - its data lies beyond the end of '" + run.archiveName +
                "', not written !!!\n");
        return MemberOutcome::Skipped;
    }
    return writeMember(run, entry, *name);
}

// Puts every written member in place, then the list when all of them took their names and
// nothing failed before. False when the disk or a rename failed.
bool putInPlace(UnpackRun& run) {
    const bool listWritten = !run.writeFailed && run.files.finish(*run.list);
    if (!run.writeFailed && !listWritten) {
        run.say(cannot("write", run.listName, run.files.error()));
    }
    bool placed = run.files.flush();
    for (ReportLine& line : run.report) {
        if (!line.file) {
            continue;
        }
        if (placed && run.files.putInPlace(*line.file)) {
            line.text = writtenLine(line.name);
        } else {
            run.files.discard(*line.file);
            line.text = cannot("write", line.name, run.files.error());
            run.writeFailed = true;
        }
    }
    placed = placed && !run.writeFailed && listWritten;
    if (listWritten && !(placed && run.files.putInPlace(*run.list))) {
        run.files.discard(*run.list);
        if (!run.writeFailed) {
            run.say(cannot("write", run.listName, run.files.error()));
        }
        placed = false;
    }
    if (!run.files.syncFolder()) {
        run.say(cannot("write", run.listName, run.files.error()));
        placed = false;
    }
    return placed;
}

void printReport(const UnpackRun& run) {
    for (const ReportLine& line : run.report) {
        std::fputs(line.text.c_str(), stdout);
    }
}

}  // namespace

bool unpackArchive(const std::string& name) {
    if (name.find(".dat") == std::string::npos) {
        std::printf("\nTo unpack file you must use file with DAT extension !\n");
        return true;
    }
    UnpackRun run(name);
    run.archive = platform::File::openUnlinked(name, platform::OpenKind::ReadWrite,
                                               platform::FileMode::Binary);
    if (!run.archive && meansNotFound(run.archive.error())) {
        printMessage("PCK file not exists !!");
        refuse();
    }
    if (!run.archive) {
        reportFileError("open", name, run.archive.error());
        refuse();
    }
    std::uint16_t count = 0;
    if (!readArchiveCount(run.archive, count)) {
        if (run.archive.readFailed()) {
            reportFileError("read", name, run.archive.error());
        } else {
            std::printf("\n'%s' is damaged - it is too short to hold its number of files !!!\n",
                        name.c_str());
        }
        return false;
    }
    const platform::FileSize archiveSize = run.archive.size();
    if (!archiveSize.yes()) {
        reportFileError("examine", name, archiveSize.error());
        return false;
    }
    run.archiveLength = archiveSize.bytes();
    run.list = run.files.create(run.listName, platform::FileMode::Text);
    if (!run.list) {
        reportFileError("create", run.listName, run.files.error());
        return false;
    }
    if (!writeListHead(run.files.file(*run.list), name, count)) {
        reportFileError("write", run.listName, run.files.file(*run.list).error());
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
    const bool placed = putInPlace(run);
    printReport(run);
    return placed && allWritten;
}

}  // namespace mforge
