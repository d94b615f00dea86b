#pragma once
// Scratch folders for tests, fuzz targets and benchmarks, and the whole-file helpers they
// write their inputs with: a fresh folder below the system's temporary folder, removed with
// everything in it (read-only files and folders included) when it goes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

class ScratchFolder {
public:
    // Makes korvant-<purpose>-XXXXXX below the system's temporary folder; throws
    // std::runtime_error when it cannot.
    explicit ScratchFolder(std::string_view purpose = "scratch");
    // Goes back to the folder that was current before makeCurrent, then removes the folder.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view relative) const { return path_ / relative; }

    // Makes the folder current; the first call remembers the folder current before it.
    void makeCurrent();
    // Removes everything in the folder, read-only files and folders included; a link is
    // removed as a name, never followed.
    void empty();

private:
    std::filesystem::path path_;
    std::optional<std::filesystem::path> previous_;
};

// A scratch folder that is current while one test runs.
class TempFolder : public ScratchFolder {
public:
    TempFolder() : ScratchFolder("test") { makeCurrent(); }
};

// Writes bytes to a file byte for byte (folders made as needed); throws std::runtime_error
// when the file cannot be written, so an input is never silently missing.
void writeFile(const std::filesystem::path& file, std::string_view bytes);
// Writes a shell script ("#!/bin/sh" and the body) and makes it executable.
void writeScript(const std::filesystem::path& file, std::string_view body);
// Reads a whole file byte for byte; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);
// Sets or clears the write bits the way the read-only attribute does.
void makeReadOnly(const std::filesystem::path& file, bool readOnly = true);
bool isReadOnly(const std::filesystem::path& file);

}  // namespace testing_support
