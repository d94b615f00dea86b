#pragma once
// A fresh car-set folder for one command-line test, with short helpers for its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "carset_tool/archive_bytes.h"
#include "carset_tool/tool_run.h"
#include "testkit/scratch_folder.h"

namespace mforge_testing {

class CarSetFolder : public ::testing::Test {
protected:
    testing_support::TempFolder folder;

    void write(std::string_view name, std::string_view bytes) {
        testing_support::writeFile(folder / name, bytes);
    }
    std::string read(std::string_view name) const {
        return testing_support::readFile(folder / name);
    }
    bool has(std::string_view name) const { return std::filesystem::exists(folder / name); }

    // Writes each member's file.
    void writeMembers(const std::vector<Member>& members) {
        for (const Member& member : members) {
            write(member.name, member.data);
        }
    }

    // Every file of the folder with its contents, to show that a run changed nothing.
    std::vector<std::pair<std::string, std::string>> snapshot() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            files.emplace_back(entry.path().filename().string(),
                               read(entry.path().filename().string()));
        }
        std::sort(files.begin(), files.end());
        return files;
    }
};

// A list as the unpacker writes it: archive name, count, one name a line, CR LF line ends.
inline std::string listOf(std::string_view archiveName, const std::vector<Member>& members) {
    std::string list = std::string(archiveName) + "\r\n" + std::to_string(members.size()) + "\r\n";
    for (const Member& member : members) {
        list += member.name + "\r\n";
    }
    return list;
}

}  // namespace mforge_testing
