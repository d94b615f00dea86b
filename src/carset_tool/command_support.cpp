/*
 * Shared helpers that turn failures into console messages, vet member names and copy member bytes.
 * A member name goes through checkMemberName, then a comparison with the command's own two files,
 * and the first problem found becomes the printed line. Most helpers report back to their caller;
 * refuse() instead throws, which unwinds to runMForge.
 */
#include "carset_tool/command_support.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "carset_tool/archive_format.h"
#include "platform/paths.h"
#include "platform/program_exit.h"
#include "platform/text.h"

namespace mforge {

namespace {

// An empty text stands for no problem; memberNameRefusal tests for it.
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
    // Repeats, so ".\./x.dat" becomes "x.dat"; "..\x.dat" stays as it is, since its second
    // character is no separator.
    while (name.size() >= 2 && name[0] == '.' && platform::isSeparator(name[1])) {
        name.remove_prefix(2);
    }
    return name;
}

// True when a member name would be the archive or the list of this command.
bool namesPairFile(std::string_view member, std::string_view archiveName,
                   std::string_view listName) {
    // Only the member is lowered here, so the archive and list names must come in lower case
    // already.
    const std::string lowered = platform::lowerCase(member);
    return lowered == withoutCurrentFolder(archiveName) ||
           lowered == withoutCurrentFolder(listName);
}

}  // namespace

void printMessage(std::string_view text) {
    // The precision bounds the print, because a string_view need not end in a null byte.
    std::printf("\n\n%.*s\n\n", static_cast<int>(text.size()), text.data());
}

// A link or a file with a second name may lead to a file outside the car set, which m-forge
// never reads.
std::string failureReason(int error) {
    if (error == ELOOP) {
        return "it is a link - m-forge reads the files of this folder only";
    }
    if (error == EMLINK) {
        return "it is a hard link, a second name of a file elsewhere - m-forge reads the "
               "files of this folder only";
    }
    return platform::systemReason(error);
}

void reportFileError(const char* verb, std::string_view name, int error) {
    std::printf("\nI can't %s '%s' file (%s) !!!\n", verb, printable(name).c_str(),
                failureReason(error).c_str());
}

bool meansNotFound(int error) {
    return platform::meansMissing(error) || error == EACCES;
}

std::string printable(std::string_view name) {
    std::string shown(name);
    for (char& c : shown) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, compare below ' ' and
        // turn into "?".
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte == 127) {
            c = '?';
        }
    }
    return shown;
}

std::string memberNameRefusal(std::string_view name, std::string_view archiveName,
                              std::string_view listName, const char* outcome) {
    const NameProblem problem = checkMemberName(name);
    const char* reason = nameProblemText(problem);
    // Runs only for a name that passed the first check, so an earlier reason is not overwritten.
    if (problem == NameProblem::None && namesPairFile(name, archiveName, listName)) {
        reason = "the DAT or PCK file itself can't be a member";
    }
    if (*reason == '\0') {
        return {};
    }
    return "\n'" + printable(name) + "' - " + reason + ", " + outcome + " !!!\n";
}

bool usableMemberName(std::string_view name, std::string_view archiveName,
                      std::string_view listName, const char* outcome) {
    const std::string refusal = memberNameRefusal(name, archiveName, listName, outcome);
    // An empty refusal prints nothing. The name is part of this text, so it must not serve as a
    // printf format, where a "%" would be interpreted.
    std::fputs(refusal.c_str(), stdout);
    return refusal.empty();
}

void refuse() {
    throw platform::ProgramExit{1};
}

CopyResult copyBytes(platform::File& from, platform::File& to, std::uint64_t length) {
    const platform::File::CopyResult result = from.copyTo(to, length, copyBlockSize);
    if (result.writeFailed) {
        return CopyResult::WriteFailed;
    }
    // A short count doesn't tell an early end from a read error; packMember asks the source's
    // readFailed() for that.
    return result.copied == length ? CopyResult::Copied : CopyResult::ReadShort;
}

}  // namespace mforge
