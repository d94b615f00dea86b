#include "dos/dosbox.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "dos/dosbox_settings.h"
#include "dos/programs.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/folder_entries.h"
#include "platform/folders.h"
#include "platform/host/host.h"
#include "platform/host_kind.h"
#include "platform/private_folder.h"
#include "platform/process.h"
#include "platform/text.h"

namespace dos {

namespace {

constexpr const char* dosboxSettingName = "KORVANT_DOSBOX";
constexpr const char* dosboxName = "dosbox";

// Where DOSBox's installers put it, below each Program Files folder: the folder and the
// program's name there.
struct InstalledDosbox {
    const char* folder;
    const char* program;
};
constexpr std::array<InstalledDosbox, 4> installedDosboxes = {{
    {"DOSBox-0.74-3", "DOSBox.exe"},
    {"DOSBox-0.74", "DOSBox.exe"},
    {"DOSBox Staging", "dosbox.exe"},
    {"DOSBox-X", "dosbox-x.exe"},
}};
constexpr std::array<const char*, 2> programFilesFolders = {"ProgramFiles", "ProgramFiles(x86)"};

// The offset of a Windows program's "PE" header, as its "MZ" header gives it.
constexpr std::size_t newHeaderOffsetAt = 0x3c;

bool endsWithCom(std::string_view name) {
    return name.size() > 4 && platform::lowerCase(name.substr(name.size() - 4)) == ".com";
}

// The first bytes of a host file, fewer when it is shorter; empty when it cannot be read.
std::string leadingBytes(const std::string& hostFile, std::size_t count) {
    platform::File file =
        platform::File::open(hostFile, platform::OpenKind::Read, platform::FileMode::Binary);
    std::string bytes(count, '\0');
    bytes.resize(file ? file.read(bytes.data(), count) : 0);
    return bytes;
}

// A Windows program: its "MZ" header leads to a "PE" header. (The older formats behind an "MZ"
// header, such as the LE of DOS extenders like DOS/4GW, are DOS programs that DOSBox runs.)
bool isWindowsProgram(const std::string& hostFile, std::string_view head) {
    if (head.size() < newHeaderOffsetAt + 4 || !head.starts_with("MZ")) {
        return false;
    }
    std::uint32_t offset = 0;
    for (int i = 3; i >= 0; --i) {
        offset = offset << 8 | static_cast<unsigned char>(head[newHeaderOffsetAt + i]);
    }
    platform::File file =
        platform::File::open(hostFile, platform::OpenKind::Read, platform::FileMode::Binary);
    std::string signature(4, '\0');
    if (!file || !file.seek(offset)) {
        return false;
    }
    signature.resize(file.read(signature.data(), signature.size()));
    return signature == std::string_view("PE\0\0", 4);
}

// A path to a program, rather than a name to look up on the PATH.
bool isPathText(std::string_view text) {
    return text.find_first_of("/\\:") != std::string_view::npos;
}

// DOSBox where one of its installers put it.
std::string installedDosbox() {
    for (const char* variable : programFilesFolders) {
        const std::optional<std::string> programFiles = platform::environmentVariable(variable);
        if (!programFiles || programFiles->empty()) {
            continue;
        }
        for (const InstalledDosbox& installed : installedDosboxes) {
            std::string path = platform::host::entryPath(
                platform::host::entryPath(*programFiles, installed.folder), installed.program);
            if (platform::host::isExecutableFile(path)) {
                return path;
            }
        }
    }
    return {};
}

bool isDosNameCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        byte >= 0x80) {
        return true;
    }
    return std::string_view("!#$&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool isDosNamePart(std::string_view part, std::size_t longest) {
    if (part.empty() || part.size() > longest) {
        return false;
    }
    for (const char c : part) {
        if (!isDosNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool isPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// Runs `program` with `tail` in DOSBox, with the child's working folder (the setup's, else
// this program's current folder) mounted as C: through DOSBox's current folder, so that its
// name never passes DOSBox's command parsing. DOSBox reads korvant's configuration alone,
// from a scratch folder of korvant's own, and the program starts in secure mode: it can mount
// nothing. The child gets this program's own environment (see childEnvironment).
int runInDosbox(const std::string& dosbox, std::string_view program, std::string_view tail,
                std::string_view dosFolder, platform::host::ChildSetup setup) {
    const std::optional<platform::PrivateFolder> scratch = platform::PrivateFolder::make("dosbox");
    if (!scratch) {
        return runNotStarted;
    }
    // DOSBox for Windows reads its command line in the ANSI code page: a configuration file
    // it could not find would have it read a dosbox.conf of the game folder instead.
    if (platform::windowsHost && !isPlainAscii(scratch->path())) {
        return runNotStarted;
    }
    const std::string configuration = platform::host::entryPath(scratch->path(), "dosbox.conf");
    const std::string captures = platform::host::entryPath(scratch->path(), "capture");
    if (!platform::makeFolder(captures) ||
        !platform::writeWholeFile(configuration,
                                  dosboxConfiguration(captures, userDosboxSettings()),
                                  platform::FileMode::Binary)) {
        return runNotStarted;
    }
    std::vector<std::string> argv{dosbox};
    const std::vector<std::string> rest = dosboxArguments(configuration, program, tail, dosFolder);
    argv.insert(argv.end(), rest.begin(), rest.end());
    const std::vector<std::string> environment = platform::childEnvironment();
    setup.environment = &environment;
    return platform::host::runChild(dosbox, argv, setup);
}

}  // namespace

bool isDosProgram(const std::string& hostFile) {
    const std::string head = leadingBytes(hostFile, newHeaderOffsetAt + 4);
    return isDosProgramImage(head, hostFile) && !isWindowsProgram(hostFile, head);
}

bool isDosProgramImage(std::string_view head, std::string_view name) {
    if (head.starts_with("MZ") || head.starts_with("ZM")) {
        return true;
    }
    const bool hostExecutable = head.starts_with("#!") || head.starts_with(
                                                              "\x7f"
                                                              "ELF");
    return endsWithCom(name) && !hostExecutable;
}

bool isDosFileName(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return isDosNamePart(name, 8);
    }
    const std::string_view extension = name.substr(dot + 1);
    return isDosNamePart(name.substr(0, dot), 8) &&
           (extension.empty() || isDosNamePart(extension, 3));
}

std::optional<std::string> dosboxSetting() {
    const std::optional<std::string> setting = platform::environmentVariable(dosboxSettingName);
    if (!setting) {
        return std::nullopt;
    }
    std::string_view value = *setting;
    while (!value.empty() && platform::isBlank(value.front())) {
        value.remove_prefix(1);
    }
    while (!value.empty() && platform::isBlank(value.back())) {
        value.remove_suffix(1);
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
}

std::string findDosbox() {
    if (const std::optional<std::string> setting = dosboxSetting()) {
        if (!isPathText(*setting)) {
            return platform::host::findOnPath(*setting);
        }
        // A file the user named is taken as it is, whatever its name; the host then starts
        // it or says that it cannot (under Wine, Z:\usr\bin\dosbox names Linux's own).
        return platform::host::isRegularFile(*setting) ? *setting : std::string();
    }
    std::string found = platform::host::findOnPath(dosboxName);
    return found.empty() ? installedDosbox() : found;
}

std::optional<std::string> badDosboxSetting() {
    const std::optional<std::string> setting = dosboxSetting();
    return setting && findDosbox().empty() ? setting : std::nullopt;
}

namespace {

// What a run without a DOSBox gives: the setting named no program, or none was found.
int noDosboxStatus() {
    return dosboxSetting() ? runBadDosboxSetting : runNoDosbox;
}

}  // namespace

std::string dosCommandTail(const std::vector<std::string>& arguments) {
    std::string tail;
    for (const std::string& argument : arguments) {
        tail += ' ';
        tail += argument;
    }
    return tail;
}

bool isPassableCommandTail(std::string_view tail) {
    if (tail.size() > maxCommandTail) {
        return false;
    }
    for (const char c : tail) {
        if (c == '<' || c == '>' || c == '|' || c == '%' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> dosboxArguments(const std::string& configuration, std::string_view program,
                                         std::string_view tail, std::string_view dosFolder) {
    std::vector<std::string> arguments{"-conf", configuration, "-c", "mount c .", "-c", "c:"};
    if (!dosFolder.empty()) {
        arguments.insert(arguments.end(), {"-c", "cd " + std::string(dosFolder)});
    }
    arguments.insert(arguments.end(), {"-c", "z:\\config.com -securemode", "-c",
                                       std::string(program) + std::string(tail), "-c", "exit"});
    return arguments;
}

std::string dosboxConfiguration(const std::string& captures, std::string_view settings) {
    return "# korvant's own DOSBox configuration, written for one run.\n" + std::string(settings) +
           "[dosbox]\ncaptures=" + captures + "\n";
}

int runDosProgram(std::string_view program, std::string_view tail,
                  const platform::host::ChildSetup& setup) {
    if (!isDosFileName(program)) {
        return runNotStarted;
    }
    if (!isPassableCommandTail(tail)) {
        return runCommandTailRefused;
    }
    const std::string dosbox = findDosbox();
    if (dosbox.empty()) {
        return noDosboxStatus();
    }
    return runInDosbox(dosbox, program, tail, {}, setup);
}

int runDosProgramOnDrive(const Drive& drive, const DrivePath& program, std::string_view tail,
                         platform::host::ChildSetup setup) {
    const DrivePath& folder = drive.current();
    const auto dosNames = [](const DrivePath& path) {
        return std::all_of(path.begin(), path.end(),
                           [](const std::string& name) { return isDosFileName(name); });
    };
    if (!dosNames(program) || !dosNames(folder)) {
        return runOutsideDosNames;
    }
    if (!isPassableCommandTail(tail)) {
        return runCommandTailRefused;
    }
    const std::string dosbox = findDosbox();
    if (dosbox.empty()) {
        return noDosboxStatus();
    }
    // A program of the current folder by its name alone, any other by its whole DOS path.
    const bool inCurrent = program.size() == folder.size() + 1 &&
                           std::equal(folder.begin(), folder.end(), program.begin());
    const std::string name = inCurrent ? program.back() : Drive::dosText(program);
    const std::string dosFolder = folder.empty() ? std::string() : Drive::dosText(folder).substr(2);
    setup.workingFolder = drive.tree().hostPath({});
    return runInDosbox(dosbox, name, tail, dosFolder, setup);
}

}  // namespace dos
