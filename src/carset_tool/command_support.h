#pragma once
// What the m-forge commands share: the messages and the way a command refuses, the checks of
// member names and the copy of member bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace mforge {

// Prints a text between two empty lines.
void printMessage(std::string_view text);

// The system's reason for a failure in words; for a file refused as a link (ELOOP) or as a
// file with another name (EMLINK), that m-forge reads the files of its folder only.
std::string failureReason(int error);

// Prints that a file could not be handled, with the system's reason:
// "\nI can't read 'x.pck' file (Input/output error) !!!\n" for the verb "read".
void reportFileError(const char* verb, std::string_view name, int error);

// True when an open that failed with this error means the file is not there for the command:
// missing, or read-only where writing was asked (DOS gives "not found" for both).
bool meansNotFound(int error);

// A name from outside, made safe to print: control bytes shown as "?".
std::string printable(std::string_view name);

// Ends the command with status 1 (platform::ProgramExit).
[[noreturn]] void refuse();

// Why a member name cannot be used as a file of the current folder, followed by what happens
// to the member (`outcome`), as the line to print; empty when it can be used.
std::string memberNameRefusal(std::string_view name, std::string_view archiveName,
                              std::string_view listName, const char* outcome);
// Checks a member name as memberNameRefusal does and prints why not.
bool usableMemberName(std::string_view name, std::string_view archiveName,
                      std::string_view listName, const char* outcome);

enum class CopyResult { Copied, ReadShort, WriteFailed };

// Copies exactly `length` bytes from the current positions: in the host between the two
// binary files where it can, otherwise in blocks of 16,384 bytes.
CopyResult copyBytes(platform::File& from, platform::File& to, std::uint64_t length);

}  // namespace mforge
