#pragma once
// The m-forge command line: argument checks, the pack ("-p"), unpack ("-u") and roster
// ("-0") commands, and the closing lines. All work is on files of the current folder; all
// output goes to standard output.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace mforge {

// The two banner lines, each ending in a line end.
inline constexpr const char* banner =
    "Carset patch utility for Korvant project\n"
    "Version 1.1 - by the Korvant developers 99-03-20\n";

// Prints a text between two empty lines.
void printMessage(std::string_view text);

// Runs the tool with the arguments that follow the program name. Returns the exit status:
// 1 after a refusal, 0 after the closing lines.
int runMForge(const std::vector<std::string>& args);

// The files a command works on; they stay open until the closing lines close them.
struct CarSetFiles {
    platform::File list;
    platform::File archive;
};

// Packs the archive paired with the list `name` (lower case) from the files the list names,
// then deletes those files; a pack that stops early deletes nothing.
void packArchive(const std::string& name, CarSetFiles& files);

// Unpacks the archive `name` (lower case) into its member files and the paired list. Throws
// platform::ProgramExit{1} when the archive cannot be opened.
void unpackArchive(const std::string& name, CarSetFiles& files);

// Asks whether to patch the roster and does so on "y" or "Y"; end of input counts as no.
void askAndPatchRoster();

}  // namespace mforge
