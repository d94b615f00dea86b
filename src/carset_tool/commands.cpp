#include "carset_tool/commands.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "carset_tool/archive_format.h"
#include "carset_tool/roster_patch.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "platform/program_exit.h"
#include "platform/text.h"

namespace mforge {

namespace {

constexpr std::size_t argumentLimit = 12;  // the 13-byte name buffer
constexpr std::uint64_t offsetLimit = std::numeric_limits<std::uint32_t>::max();

// A name from outside, made safe to print: control bytes shown as "?".
std::string printable(std::string_view name) {
    std::string shown(name);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte == 127) {
            c = '?';
        }
    }
    return shown;
}

[[noreturn]] void refuse() {
    throw platform::ProgramExit{1};
}

const char* nameProblemText(NameProblem problem) {
    switch (problem) {
        case NameProblem::None:
            break;
        case NameProblem::Empty:
        case NameProblem::BadCharacter:
            return "not a valid file name";
        case NameProblem::TooLong:
            return "file name longer than 12 characters";
        case NameProblem::LeadsOutside:
            return "file name leads outside the carset directory";
    }
    return "";
}

// The name without leading ".\" or "./", so that ".\x.dat" and "x.dat" compare equal.
std::string_view withoutCurrentFolder(std::string_view name) {
    while (name.size() >= 2 && name[0] == '.' && platform::isSeparator(name[1])) {
        name.remove_prefix(2);
    }
    return name;
}

// True when a member name would be the archive or the list of this command.
bool namesPairFile(std::string_view member, std::string_view archiveName,
                   std::string_view listName) {
    const std::string lowered = platform::lowerCase(member);
    return lowered == withoutCurrentFolder(archiveName) ||
           lowered == withoutCurrentFolder(listName);
}

// Checks a member name for use as a file of the current folder; prints why not, followed
// by what happens to the member (`outcome`).
bool usableMemberName(std::string_view name, std::string_view archiveName,
                      std::string_view listName, const char* outcome) {
    const NameProblem problem = checkMemberName(name);
    const char* reason = nameProblemText(problem);
    if (problem == NameProblem::None && namesPairFile(name, archiveName, listName)) {
        reason = "the DAT or PCK file itself can't be a member";
    }
    if (*reason == '\0') {
        return true;
    }
    std::printf("\n'%s' - %s, %s !!!\n", printable(name).c_str(), reason, outcome);
    return false;
}

enum class CopyResult { Copied, ReadShort, WriteFailed };

// Copies exactly `length` bytes from the current positions, in blocks of 16,384 bytes.
CopyResult copyBytes(platform::File& from, platform::File& to, std::uint64_t length,
                     std::vector<unsigned char>& buffer) {
    while (length > 0) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size()));
        const std::size_t got = from.read(buffer.data(), want);
        if (got > 0 && !to.write(buffer.data(), got)) {
            return CopyResult::WriteFailed;
        }
        if (got < want) {
            return CopyResult::ReadShort;
        }
        length -= got;
    }
    return CopyResult::Copied;
}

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
    std::vector<unsigned char> buffer = std::vector<unsigned char>(copyBlockSize);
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
        copied = copyBytes(member, archive, entry.length, run.buffer);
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

// What an unpack keeps between its members.
struct UnpackRun {
    UnpackRun(const std::string& archive, CarSetFiles& openFiles)
        : archiveName(archive), listName(pairedName(archive, ".dat", "pck")), files(openFiles) {}

    const std::string& archiveName;
    std::string listName;
    CarSetFiles& files;
    std::int64_t archiveLength = 0;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(copyBlockSize);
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
        copied = copyBytes(run.files.archive, member, entry.length, run.buffer);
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

void runOption(char option, const std::string& name, CarSetFiles& files) {
    switch (option) {
        case 'p':
            packArchive(name, files);
            break;
        case 'u':
            unpackArchive(name, files);
            break;
        case '0':
            askAndPatchRoster();
            break;
        default:
            break;
    }
}

// The command letter of the second argument: '\0' for none (missing, or no leading "-").
char readOption(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1].empty() || args[1][0] != '-') {
        return '\0';
    }
    const char option = args[1].size() > 1 ? args[1][1] : '\0';
    if (option != 'p' && option != 'u' && option != '0') {
        std::printf("\nUnknown option !!!\n");
        refuse();
    }
    return option;
}

// The argument checks; returns the lower-case file name.
std::string checkFileArgument(const std::vector<std::string>& args) {
    if (args.empty()) {
        printMessage("Correct usage: M-forge <carset> <-option> !!!");
        refuse();
    }
    const std::string& typed = args[0];
    if (typed == "?") {
        std::printf("\n\nCorrect usage is: M-FORGE <carset.<pck> or carset.<dat>> <-option>\n");
        refuse();
    }
    if (typed.size() > argumentLimit) {
        std::printf("\nOops - filename: '%s' is longer than %zu characters\n\n",
                    printable(typed).c_str(), argumentLimit);
        refuse();
    }
    if (!platform::exists(typed)) {
        std::printf("\nOops - filename: '%s' not found\n\n", printable(typed).c_str());
        refuse();
    }
    std::string name = platform::lowerCase(typed);
    if (name.find(".dat") == std::string::npos && name.find(".pck") == std::string::npos) {
        printMessage("The input filename must have DAT or PCK extenstion !!!");
        refuse();
    }
    return name;
}

void printClosingLines(CarSetFiles& files) {
    files.list.close();
    files.archive.close();
    std::printf("\n%s", banner);
    printMessage("Ready !");
}

}  // namespace

void printMessage(std::string_view text) {
    std::printf("\n\n%.*s\n\n", static_cast<int>(text.size()), text.data());
}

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

void askAndPatchRoster() {
    std::printf(
        "\nDo you want to modify 'drivers2.txt' file with values from 'm-forge.ini' (y/n)?");
    std::fflush(stdout);
    for (;;) {
        const int key = platform::readKeyByte();
        if (key == 'y' || key == 'Y') {
            patchRosterLine();
            return;
        }
        if (key == 'n' || key == 'N' || key == -1) {
            return;
        }
    }
}

int runMForge(const std::vector<std::string>& args) {
    platform::clearConsole();
    std::printf("\n%s", banner);
    CarSetFiles files;
    try {
        const std::string name = checkFileArgument(args);
        const char option = readOption(args);
        runOption(option, name, files);
    } catch (const platform::ProgramExit& exit) {
        std::fflush(stdout);
        return exit.status;
    }
    printClosingLines(files);
    std::fflush(stdout);
    return 0;
}

}  // namespace mforge
