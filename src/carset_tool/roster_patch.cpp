#include "carset_tool/roster_patch.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "carset_tool/command_support.h"
#include "formats/simulator_setup.h"
#include "platform/files.h"
#include "platform/text.h"

namespace mforge {

namespace {

constexpr const char* settingsName = "m-forge.ini";
constexpr const char* rosterName = formats::roster::fileName;
// Lines are read with a 150-byte line reader: at most 149 characters a read, so a settings
// line fits with its line end when it has at most 148 characters.
constexpr std::size_t lineBufferSize = 150;
constexpr std::size_t settingsLineLimit = lineBufferSize - 2;

enum class SettingsOutcome { Read, Missing, Unreadable, Empty, TooLong };

// The first line of m-forge.ini, always ending in a line end. `error` tells why it could
// not be read.
SettingsOutcome readSettingsLine(std::string& line, int& error) {
    platform::File settings = platform::File::openUnlinked(settingsName, platform::OpenKind::Read,
                                                           platform::FileMode::Text);
    error = settings.error();
    if (!settings) {
        return platform::meansMissing(error) ? SettingsOutcome::Missing
                                             : SettingsOutcome::Unreadable;
    }
    const bool gotLine = settings.readLine(line, lineBufferSize);
    if (settings.readFailed()) {
        error = settings.error();
        return SettingsOutcome::Unreadable;
    }
    if (!gotLine || line == "\n") {
        return SettingsOutcome::Empty;
    }
    if (line.back() != '\n') {
        // A read that filled the whole buffer stopped inside a line that is too long.
        if (line.size() > settingsLineLimit) {
            return SettingsOutcome::TooLong;
        }
        line += '\n';
    }
    return SettingsOutcome::Read;
}

bool reportSettingsProblem(SettingsOutcome outcome, int error) {
    switch (outcome) {
        case SettingsOutcome::Read:
            return false;
        case SettingsOutcome::Unreadable:
            std::printf("\n\nI'm sorry I can't read 'm-forge.ini' file (%s) !!!\n",
                        failureReason(error).c_str());
            return true;
        case SettingsOutcome::Missing:
            std::printf(
                "\n\nI'm sorry I can't modify 'drivers2.txt' without 'm-forge.ini' !!!\n"
                "Make sure you created this file and copy it to carset directory !\n");
            return true;
        case SettingsOutcome::Empty:
            std::printf(
                "\n\nI'm sorry I can't modify 'drivers2.txt' - the first line of "
                "'m-forge.ini' is empty !!!\n");
            return true;
        case SettingsOutcome::TooLong:
            std::printf(
                "\n\nI'm sorry I can't modify 'drivers2.txt' - the first line of "
                "'m-forge.ini' is longer than %zu characters !!!\n",
                settingsLineLimit);
            return true;
    }
    return true;
}

// Why a roster cannot be patched line by line as text mode reads it.
enum class RosterProblem { None, Unreadable, CtrlZInside, LoneCarriageReturn };

RosterProblem checkRoster(const platform::FileContents& contents) {
    if (!contents.yes()) {
        return RosterProblem::Unreadable;
    }
    const std::string& bytes = contents.bytes();
    // Text mode ends at a Ctrl-Z: one before the last byte would cut the roster there.
    const std::size_t ctrlZ = bytes.find('\x1a');
    if (ctrlZ != std::string::npos && ctrlZ + 1 < bytes.size()) {
        return RosterProblem::CtrlZInside;
    }
    if (platform::hasLoneCarriageReturn(bytes)) {
        return RosterProblem::LoneCarriageReturn;
    }
    return RosterProblem::None;
}

bool reportRosterProblem(RosterProblem problem, int error) {
    switch (problem) {
        case RosterProblem::None:
            return false;
        case RosterProblem::Unreadable:
            std::printf("\n\nI'm sorry I can't read 'drivers2.txt' file (%s) !!!\n",
                        failureReason(error).c_str());
            return true;
        case RosterProblem::CtrlZInside:
            std::printf(
                "\n\nI'm sorry I can't modify 'drivers2.txt' - it holds a Ctrl-Z before its "
                "end !!!\n");
            return true;
        case RosterProblem::LoneCarriageReturn:
            std::printf(
                "\n\nI'm sorry I can't modify 'drivers2.txt' - its lines must end in CR LF "
                "!!!\n");
            return true;
    }
    return true;
}

// The roster as text mode reads it, each line whole with its line feed (the last one may
// have none), the carriage returns of its CR LF ends dropped.
std::vector<std::string> rosterLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size() - 1) + 1;
        std::string line(bytes.substr(0, end));
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        bytes.remove_prefix(end);
    }
    return lines;
}

// Writes the roster with its player line replaced under a temporary name and puts it in the
// place of drivers2.txt in one step, read-only, keeping its other attributes. The name
// drivers2.txt never goes missing nor loses its read-only attribute on the way.
bool writeNewRoster(const std::vector<std::string>& lines, const std::string& settingsLine) {
    platform::NewFile newRoster = platform::NewFile::create(rosterName, platform::FileMode::Text);
    if (!newRoster) {
        std::printf("\n\nI'm sorry I can't create a new 'drivers2.txt' file (%s) !!!\n",
                    newRoster.reason().c_str());
        return false;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool playerLine = static_cast<int>(i) + 1 == formats::roster::playerLineNumber;
        if (!newRoster.write(playerLine ? settingsLine : lines[i])) {
            std::printf("\n\nI'm sorry I can't write a new 'drivers2.txt' file (%s) !!!\n",
                        newRoster.reason().c_str());
            return false;
        }
    }
    if (const platform::FileStatus committed =
            newRoster.commit({.readOnly = true, .overReadOnly = true});
        !committed) {
        std::printf("\n\nI'm sorry I can't replace 'drivers2.txt' file (%s) !!!\n",
                    committed.reason().c_str());
        return false;
    }
    return true;
}

}  // namespace

bool patchRosterLine() {
    std::string settingsLine;
    int settingsError = 0;
    const SettingsOutcome settings = readSettingsLine(settingsLine, settingsError);
    if (reportSettingsProblem(settings, settingsError)) {
        return false;
    }
    const platform::FileContents bytes = platform::wholeUnlinkedFile(rosterName);
    if (bytes.no()) {
        std::printf("\n\nI'm sorry I can't find 'drivers2.txt' file !!!\n");
        return false;
    }
    if (reportRosterProblem(checkRoster(bytes), bytes.error()) ||
        !writeNewRoster(rosterLines(bytes.bytes()), settingsLine)) {
        std::printf("'Drivers2.txt' not modified !\n\n");
        return false;
    }
    std::printf("\n\n'Drivers2.txt' modified !\n\n");
    return true;
}

}  // namespace mforge
