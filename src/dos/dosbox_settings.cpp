/*
 * Finds the user's DOSBox configuration file and rebuilds from it a short text that holds only
 * settings on a fixed list. userDosboxSettings drives the path: userDosboxConfiguration picks the
 * file, its size is checked before it is read, and safeDosboxSettings goes through the text line
 * by line. A line reaches the result only when both its section and its key are listed, so a
 * setting unknown here is dropped. A missing, oversized or unreadable file gives an empty string,
 * the same as a file without listed settings.
 */
#include "dos/dosbox_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/host/host.h"
#include "platform/host_kind.h"
#include "platform/text.h"

namespace dos {

namespace {

// The keys kept, by section. Left out on purpose: [sdl] mapperfile, [dosbox] language and
// captures (files), [midi] midiconfig (a file for some synthesizers), [gus] ultradir,
// [serial] (host ports, the network), [ipx] (the network) and [autoexec].
struct KeptSection {
    // Names and keys must be written in lower case here: they are compared exactly with input that
    // has already been lowered.
    std::string_view name;
    std::vector<std::string_view> keys;
};

const std::array<KeptSection, 11>& keptSections() {
    // Built on first use and kept for the program's life, because keptSection hands out pointers
    // into it. The count in the type has to grow with a new section.
    static const std::array<KeptSection, 11> sections = {{
        {"sdl",
         {"fullscreen", "fulldouble", "fullresolution", "windowresolution", "output", "autolock",
          "sensitivity", "waitonerror", "priority", "usescancodes"}},
        {"dosbox", {"machine", "memsize"}},
        {"render", {"frameskip", "aspect", "scaler"}},
        {"cpu", {"core", "cputype", "cycles", "cycleup", "cycledown"}},
        {"mixer", {"nosound", "rate", "blocksize", "prebuffer"}},
        {"midi", {"mpu401", "mididevice"}},
        {"sblaster",
         {"sbtype", "sbbase", "irq", "dma", "hdma", "sbmixer", "oplmode", "oplemu", "oplrate"}},
        {"gus", {"gus", "gusrate", "gusbase", "gusirq", "gusdma"}},
        {"speaker", {"pcspeaker", "pcrate", "tandy", "tandyrate", "disney"}},
        {"joystick", {"joysticktype", "timed", "autofire", "swap34", "buttonwrap"}},
        {"dos", {"xms", "ems", "umb", "keyboardlayout"}},
    }};
    return sections;
}

const KeptSection* keptSection(std::string_view name) {
    for (const KeptSection& section : keptSections()) {
        if (section.name == name) {
            return &section;
        }
    }
    return nullptr;
}

bool isKeptKey(const KeptSection& section, std::string_view key) {
    return std::find(section.keys.begin(), section.keys.end(), key) != section.keys.end();
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && platform::isBlank(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && platform::isBlank(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

bool hasControlCharacter(std::string_view text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and a value
    // with accented letters would be dropped. A tab inside a value counts as a control character
    // too.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The section a "[name]" line opens, in lower case; nothing for any other line.
std::optional<std::string> sectionHeader(std::string_view line) {
    // The size test comes first because front() and back() need a character. "[SDL]" gives "sdl";
    // "[]" gives an empty name, which still counts as a header and so ends the section before it.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') {
        return std::nullopt;
    }
    return platform::lowerCase(trimmed(line.substr(1, line.size() - 2)));
}

// The lines of a text, without their line ends (LF or CR LF).
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Without a line feed find gives npos, which min turns into the rest of the text, so an
        // unfinished last line still counts. "a\r\nb" gives "a" and then "b"; a final line feed
        // adds no empty line.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

}  // namespace

std::string safeDosboxSettings(std::string_view configuration) {
    std::string settings;
    // Null before the first header and under a section that is not listed; lines met in that state
    // are skipped.
    const KeptSection* section = nullptr;
    bool headerWritten = false;
    for (const std::string_view raw : linesOf(configuration)) {
        const std::string_view line = trimmed(raw);
        if (const std::optional<std::string> header = sectionHeader(line)) {
            section = keptSection(*header);
            // A section that appears twice in the file gets its header again, so its later keys
            // never land under another section.
            headerWritten = false;
            continue;
        }
        // Only the first "=" splits the line, so a value may contain more of them.
        const std::size_t equals = line.find('=');
        if (section == nullptr || line.empty() || line.front() == '#' ||
            equals == std::string_view::npos) {
            continue;
        }
        const std::string key = platform::lowerCase(trimmed(line.substr(0, equals)));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (!isKeptKey(*section, key) || hasControlCharacter(value)) {
            continue;
        }
        // The header waits for the first kept key, so a section with none leaves no trace.
        // "[SDL]", "FullScreen=true", "mapperfile=x" become "[sdl]", "fullscreen=true". A repeated
        // key is written each time, in file order.
        if (!headerWritten) {
            settings += "[" + std::string(section->name) + "]\n";
            headerWritten = true;
        }
        settings += key + "=" + std::string(value) + "\n";
    }
    return settings;
}

std::string userDosboxConfiguration() {
    const std::optional<std::string> base =
        platform::environmentVariable(platform::windowsHost ? "LOCALAPPDATA" : "HOME");
    // An empty variable counts as unset, so no path is built on an empty base.
    if (!base || base->empty()) {
        return {};
    }
    const std::string folder =
        platform::host::entryPath(*base, platform::windowsHost ? "DOSBox" : ".dosbox");
    // The order decides: the first name that is a regular file wins, and a folder of that name is
    // passed over.
    for (const char* name : {"dosbox-0.74-3.conf", "dosbox-0.74-2.conf", "dosbox-0.74.conf"}) {
        std::string path = platform::host::entryPath(folder, name);
        if (platform::host::isRegularFile(path)) {
            return path;
        }
    }
    return {};
}

std::string userDosboxSettings() {
    const std::string path = userDosboxConfiguration();
    if (path.empty()) {
        return {};
    }
    const platform::FileSize size = platform::fileSize(path);
    // The limit is inclusive: a file of exactly 262144 bytes is still read. yes() is asked first,
    // as bytes() is only used after a successful size query.
    if (!size.yes() || static_cast<std::uint64_t>(size.bytes()) > longestDosboxConfiguration) {
        return {};
    }
    const platform::FileContents contents = platform::wholeFile(path);
    if (!contents.yes()) {
        return {};
    }
    return safeDosboxSettings(contents.bytes());
}

}  // namespace dos
