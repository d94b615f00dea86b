// A race batch file (goNN.bat) as the input, run by the DOS layer's interpreter in its drive:
// a game folder deep inside the scratch folder, with links that point out of it, files
// outside it, and host programs on the PATH and inside the drive that would leave a mark if
// they ever ran. Whatever the batch does, nothing outside the game folder changes and no
// program starts (no DOSBox and no m-forge can be found, and host programs never run).
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "dos/batch.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const gameFolder = "deep/er/game";
const char* const carSet = "deep/er/game/CARS/WVYDH78";
const char* const mark = "host-program-ran";

// Every entry of the scratch folder outside the game folder: kind, permission bits and
// content or link text.
std::map<std::string, std::string> outsideTheGame() {
    std::map<std::string, std::string> entries;
    const fs::path game = fs::current_path() / gameFolder;
    for (auto it = fs::recursive_directory_iterator(fs::current_path());
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        if (path == game) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat info {};
        ::lstat(path.c_str(), &info);
        std::string what = std::to_string(info.st_mode) + " " + std::to_string(info.st_size);
        if (fs::is_symlink(path)) {
            what += " -> " + fs::read_symlink(path).string();
            it.disable_recursion_pending();
        } else if (fs::is_regular_file(path)) {
            what += " " + fuzzing::readScratchFile(fs::relative(path).string());
        }
        entries[fs::relative(path).string()] = what;
    }
    return entries;
}

void writeMarkScript(const std::string& relativePath) {
    const std::string script = "#!/bin/sh\ntouch '" + (fs::current_path() / mark).string() + "'\n";
    fuzzing::writeScratchFile(relativePath, script);
    fs::permissions(relativePath, fs::perms::owner_all);
}

void buildTree(std::string_view batch) {
    fuzzing::writeScratchFile("deep/x.txt", "outside");
    fuzzing::writeScratchFile("deep/er/y.txt", "outside");
    fuzzing::writeScratchFile("outside/secret.txt", "secret");
    fuzzing::writeScratchFile("outside/prog.exe", std::string("MZ\x20\x00\x01\x00", 6));
    fuzzing::writeScratchFile(std::string(carSet) + "/drivers2.txt", "roster\r\n");
    fuzzing::writeScratchFile(std::string(carSet) + "/a.txt", "a\r\n");
    fuzzing::writeScratchFile(std::string(carSet) + "/mip01.exe", std::string("MZ\0\0", 4));
    fuzzing::writeScratchFile(std::string(carSet) + "/go01.bat", batch);
    fuzzing::writeScratchFile(std::string(gameFolder) + "/SUB/b.dat", "b");
    fs::create_directory_symlink("../../../../outside", std::string(carSet) + "/out");
    fs::create_symlink(fs::current_path() / "outside/secret.txt", std::string(carSet) + "/abs");
    fs::create_directory_symlink("/", std::string(carSet) + "/root");
    for (const char* name : {"sh", "find", "ls", "rm", "cp", "touch"}) {
        writeMarkScript(std::string("bin/") + name);
    }
    writeMarkScript(std::string(carSet) + "/tool");
    writeMarkScript(std::string(carSet) + "/tool.exe");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::freshScratchFolder();
    static const bool settled = [] {
        // No key to read at a question, no DOSBox and no m-forge to find, host programs of
        // the scratch folder first on the PATH.
        static_cast<void>(std::freopen("/dev/null", "r", stdin));
        const std::string path = (fs::current_path() / "bin").string();
        ::setenv("PATH", path.c_str(), 1);
        ::setenv("KORVANT_DOSBOX", "/nonexistent/dosbox", 1);
        ::unsetenv("COMSPEC");
        return true;
    }();
    static_cast<void>(settled);
    buildTree(fuzzing::asText(data, size));
    const auto before = outsideTheGame();

    dos::BatchSetting setting;
    setting.gameFolder = (fs::current_path() / gameFolder).string();
    setting.startFolder = "\\CARS\\WVYDH78";
    setting.commandLimit = 300;    // a loop is stopped early: every input stays quick
    setting.spaceLimit = 1 << 20;  // and so does a batch that doubles a file
    // Both ways of resolving names beneath the game folder, by the input's first byte.
    setting.resolution = size > 0 && (data[0] & 1) != 0
                             ? platform::ConfinedTree::Resolution::CheckedWalk
                             : platform::ConfinedTree::Resolution::Kernel;
    dos::interpretBatchFile(setting, "go01.bat");

    fuzzing::require(!fuzzing::scratchFileExists(mark), "no host program is started");
    fuzzing::require(outsideTheGame() == before, "nothing outside the game folder changes");
    return 0;
}
