#pragma once
// What every fuzz target shares: one scratch folder per fuzzing process (the test kit's),
// made current at the first input and emptied before each one, files written into it byte for
// byte, standard output sent to /dev/null (the programs print to it; libFuzzer reports on
// standard error), and a way to stop the run when a property of the result does not hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzing {

// Makes the scratch folder (once per process), makes it current and empties it.
void freshScratchFolder();

// Writes a file of the scratch folder (relative path, folders made as needed).
void writeScratchFile(std::string_view relativePath, std::string_view bytes);
// Reads a whole file byte for byte; empty when it is missing.
std::string readScratchFile(std::string_view relativePath);
bool scratchFileExists(std::string_view relativePath);
// Names of the entries of a folder of the scratch folder, sorted.
std::string listScratchFolder(std::string_view relativePath = ".");

// Sends standard output to /dev/null for the rest of the process (done for every target
// before its first input).
void silenceStandardOutput();

// The input as text.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Ends the run as a finding when `holds` is false.
void require(bool holds, const char* what);

}  // namespace fuzzing
