#pragma once
// A fresh temporary folder for one test, made current while the test runs and removed after.
#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempFolder {
public:
    TempFolder();   // creates the folder and makes it current
    ~TempFolder();  // restores the previous current folder, makes everything writable, removes
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Writes bytes to a file (folders made as needed), byte for byte.
void writeFile(const std::filesystem::path& file, std::string_view bytes);
// Writes a shell script ("#!/bin/sh" and the body) and makes it executable.
void writeScript(const std::filesystem::path& file, std::string_view body);
// Reads a whole file byte for byte; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);
// Sets or clears the write bits the way the read-only attribute does.
void makeReadOnly(const std::filesystem::path& file, bool readOnly = true);
bool isReadOnly(const std::filesystem::path& file);

}  // namespace testing_support
